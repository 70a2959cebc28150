#pragma once
// A headless host on a 1080 x 1920 screen whose scene is one overlay canvas
// (canvas units are screen pixels), with the fakes of the photo screen's
// services at hand, and photo files made in a temporary folder.

#include <fstream>
#include <functional>
#include <string>

#include "hosts/headless/HeadlessHost.h"
#include "platform/camera/FakeCameraCapture.h"
#include "platform/facefinder/FakeFaceFinder.h"
#include "platform/gallerypicker/FakeGalleryPicker.h"
#include "platform/image/ImageCodec.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/common/TempDir.h"

namespace bc::test {

inline HeadlessOptions faceOptions(int w = 1080, int h = 1920, bool render = true) {
    HeadlessOptions o;
    o.screenWidth = w;
    o.screenHeight = h;
    o.render = render;
    return o;
}

struct FaceRig {
    explicit FaceRig(HeadlessOptions options = faceOptions()) : host(options) {}

    HeadlessHost host;
    TempDir dir;
    GameObject* canvas = nullptr;

    Engine& engine() { return host.engine(); }
    FakeCameraCapture& camera() { return engine().services().get<FakeCameraCapture>(); }
    FakeGalleryPicker& gallery() { return engine().services().get<FakeGalleryPicker>(); }
    FakeFaceFinder& faces() { return dynamic_cast<FakeFaceFinder&>(engine().services().get<FaceFinder>()); }
    MemoryPreferenceStore& prefs() { return *host.memoryPrefs(); }

    // Loads a scene of one canvas, then `build` adds to it.
    void open(const std::function<void(Engine&, GameObject& canvas)>& build) {
        host.registerScene("prueba", [this, build](Engine& e) {
            canvas = &createUiObject(e, "Canvas");
            canvas->addComponent<Canvas>();
            build(e, *canvas);
        });
        host.loadScene("prueba");
        host.runFrames(1);
    }

    // A PNG of w x h whose pixel (x, y) (rows from the bottom) is colour(x, y).
    std::string png(const std::string& name, int w, int h,
                    const std::function<Color32(int, int)>& colour) {
        Texture t(w, h, TextureFormat::RGB24);
        std::vector<Color32> px(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = colour(x, y);
        t.setPixels(px);
        return write(name, encodePng(t));
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

inline Color32 gris(int, int) {
    return {128, 128, 128, 255};
}

}  // namespace bc::test
