#pragma once
// The photo screen's platform services — camera, gallery picker, gesture hub,
// 2D physics (and a face finder when the host set none) — installed by each
// host with one call, fakes or desktop backends. The host keeps the result,
// destroys the scene objects first and drops it before the engine.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace bc {

class Engine;
class Input;
class InputSource;
class CameraCapture;
class GalleryPicker;
class DesktopGalleryPicker;
class GestureHub;
class Physics2D;
class FaceFinder;
class MouseGestureEmulation;
struct Settings;

struct FaceServices {
    FaceServices();
    ~FaceServices();
    std::unique_ptr<CameraCapture> camera;
    std::unique_ptr<GalleryPicker> gallery;
    std::unique_ptr<GestureHub> gestures;
    std::unique_ptr<Physics2D> physics;
    std::unique_ptr<FaceFinder> faceFinder;  // only when the host had none
    std::unique_ptr<MouseGestureEmulation> mouse;
    DesktopGalleryPicker* desktopGallery = nullptr;

    // A file dropped onto the desktop window.
    void dropFile(const std::string& path);
};

// The fakes (FakeCameraCapture, FakeGalleryPicker and FakeFaceFinder are also
// set under their own types, for tests to script). Call after the Input exists.
std::unique_ptr<FaceServices> installFaceFakes(Engine& engine, Input& input);

// The desktop backends: dlib's face finder, the camera of the "camera_device" setting, the
// gallery of a dropped file, the "photo" setting or zenity; the mouse's
// two-finger emulation in front of `source` while `modifierHeld`.
std::unique_ptr<FaceServices> installFaceDesktop(Engine& engine, Input& input, InputSource& source,
                                                 const Settings& settings,
                                                 const std::filesystem::path& dataFolder,
                                                 std::function<bool()> modifierHeld);

}  // namespace bc
