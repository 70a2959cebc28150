/*
 * Builds the bundle of photo-screen services and registers them with the engine. The bundle owns
 * the objects while the engine's Services gets raw pointers to them, so those entries are good
 * only as long as the bundle lives. Both installers start from common() and then add their own
 * camera and gallery; the desktop one also puts itself between the input source and Input.
 */
#include "hosts/faceservices/FaceServices.h"

#include "platform/camera/FakeCameraCapture.h"
#include "platform/camera/FfmpegCamera.h"
#include "platform/engine/Engine.h"
#include "platform/facefinder/DlibFaceFinder.h"
#include "platform/facefinder/FakeFaceFinder.h"
#include "platform/gallerypicker/DesktopGalleryPicker.h"
#include "platform/gallerypicker/FakeGalleryPicker.h"
#include "platform/gestures/GestureHub.h"
#include "platform/gestures/MouseGestureEmulation.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/settings/Settings.h"

namespace bc {

// Defaulted here, where the includes make the member types complete; unique_ptr cannot delete a
// type that is only forward-declared.
FaceServices::FaceServices() = default;
FaceServices::~FaceServices() = default;

// desktopGallery is set only by installFaceDesktop, so with the fakes a dropped file is ignored.
void FaceServices::dropFile(const std::string& path) {
    if (desktopGallery) desktopGallery->dropFile(path);
}

namespace {

std::unique_ptr<FaceServices> common(Engine& engine, Input& input,
                                     std::unique_ptr<FaceFinder> finder = nullptr) {
    auto f = std::make_unique<FaceServices>();
    Services& s = engine.services();
    // A face finder the host registered earlier wins: the one passed in is then neither registered
    // nor kept, and dies with the parameter.
    if (finder && !s.find<FaceFinder>()) {
        s.set<FaceFinder>(finder.get());
        f->faceFinder = std::move(finder);
    }
    f->gestures = std::make_unique<GestureHub>(engine, input);
    s.set<GestureHub>(f->gestures.get());
    f->physics = std::make_unique<Physics2D>();
    s.set<Physics2D>(f->physics.get());
    // Looks again after the block above, so the fake is made only when neither the host nor the
    // caller supplied a finder.
    if (!s.find<FaceFinder>()) {
        auto finder = std::make_unique<FakeFaceFinder>();
        s.set<FaceFinder>(finder.get());
        s.set<FakeFaceFinder>(finder.get());
        f->faceFinder = std::move(finder);
    }
    return f;
}

}  // namespace

std::unique_ptr<FaceServices> installFaceFakes(Engine& engine, Input& input) {
    auto f = common(engine, input);
    Services& s = engine.services();
    auto camera = std::make_unique<FakeCameraCapture>(engine.mainThread());
    // Both registrations need the concrete pointer, so they come before the move into the
    // base-typed member; moving the unique_ptr leaves the object where it is.
    s.set<CameraCapture>(camera.get());
    s.set<FakeCameraCapture>(camera.get());
    f->camera = std::move(camera);
    auto gallery = std::make_unique<FakeGalleryPicker>(engine.mainThread());
    s.set<GalleryPicker>(gallery.get());
    s.set<FakeGalleryPicker>(gallery.get());
    f->gallery = std::move(gallery);
    return f;
}

std::unique_ptr<FaceServices> installFaceDesktop(Engine& engine, Input& input, InputSource& source,
                                                 const Settings& settings,
                                                 const std::filesystem::path& dataFolder,
                                                 std::function<bool()> modifierHeld) {
    auto f = common(engine, input, std::make_unique<DlibFaceFinder>());
    Services& s = engine.services();
    FfmpegCameraOptions camera;
    camera.device = settings.cameraDevice;
    camera.outputFolder = dataFolder;
    f->camera = std::make_unique<FfmpegCamera>(engine.mainThread(), engine.log(), camera);
    s.set<CameraCapture>(f->camera.get());
    auto gallery =
        std::make_unique<DesktopGalleryPicker>(engine.mainThread(), engine.log(), settings.photo);
    // A second, non-owning pointer to the object f->gallery owns, kept because dropFile needs the
    // concrete type.
    f->desktopGallery = gallery.get();
    s.set<GalleryPicker>(gallery.get());
    f->gallery = std::move(gallery);
    f->mouse = std::make_unique<MouseGestureEmulation>(source, std::move(modifierHeld));
    // From here Input reads through an object the bundle owns, so Input must not be polled once
    // the bundle is gone.
    input.setSource(f->mouse.get());
    return f;
}

}  // namespace bc
