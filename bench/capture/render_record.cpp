// A dance-length recording made the way the app makes one: 990 frames of a
// 540x960 scene drawn by the software renderer (39 sprites, a 500x500 textured
// face, a canvas of 10 elements) and 33 s of the dance's music, recorded on the
// simulated clock through the camera and audio inputs.
//
//   bench_render_record [PRESET] [THREADS] [OUT_DIR]     prints the wall seconds

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "hosts/headless/HeadlessHost.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/FfmpegAudioClipLoader.h"
#include "platform/capture/AudioInput.h"
#include "platform/capture/CameraInput.h"
#include "platform/image/Texture.h"
#include "platform/media/FfmpegVideoRecorder.h"
#include "platform/media/SimulatedRecordingClock.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace bc;

namespace {

// Draws an opaque disc on a transparent square, so the sprite has both solid and see-through
// pixels. Red varies across the disc, while green and blue stay as passed.
std::shared_ptr<Sprite> pattern(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto texture = std::make_shared<Texture>(size, size);
    std::vector<Color32> px(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Compares squared distances, which avoids a square root. With size 128 the centre is
            // (64, 64) and the limit 4096, a radius of 64, so the corners stay transparent.
            bool inside =
                (x - size / 2) * (x - size / 2) + (y - size / 2) * (y - size / 2) < size * size / 4;
            // The product of sine and cosine lies between -1 and 1, so the value stays within 1 to
            // 255 and fits the byte.
            auto shade =
                static_cast<std::uint8_t>(128 + 127 * std::sin(x * 0.05) * std::cos(y * 0.07));
            px[static_cast<std::size_t>(y) * size + x] =
                inside ? Color32{static_cast<std::uint8_t>(r ^ shade), g, b, 255}
                       : Color32{0, 0, 0, 0};
        }
    texture->setPixels(px);
    texture->apply();
    return Sprite::wholeTexture(texture);
}

// Sways every dancer a little each frame, as the dance animations do.
struct Dance : Component {
    // Borrowed pointers: the engine's objects own the transforms, so those objects must outlive
    // this list's use.
    std::vector<Transform*> parts;
    void update() override {
        float t = engine().time().time();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Vector3 p = parts[i]->localPosition();
            // Eight rows 0.9 apart, from -3.0 to 3.3, with a sway of 0.3 either way. Adding i to
            // the phase keeps neighbours out of step. Height is set from the row and not
            // accumulated, so parts don't drift; x and z are kept.
            p.y = static_cast<float>(-3.0 + (i % 8) * 0.9 + 0.3 * std::sin(t * 4 + i));
            parts[i]->setLocalPosition(p);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Arguments are positional, so giving a folder means giving the preset and thread count too. A
    // thread count that is not a number makes std::stoi throw.
    const std::string preset = argc > 1 ? argv[1] : "superfast";
    const int threads = argc > 2 ? std::stoi(argv[2]) : 2;
    const std::filesystem::path out =
        argc > 3 ? argv[3] : std::filesystem::temp_directory_path() / "bc-render-record";

    HeadlessOptions options;
    options.screenWidth = 540;
    options.screenHeight = 960;
    HeadlessHost host(options);
    Engine& e = host.engine();

    auto& camObject = e.createObject("Main Camera");
    camObject.setTag("MainCamera");
    auto& camera = camObject.addComponent<Camera>();
    camera.orthographic = true;
    camObject.transform().setPosition(Vector3(0, 0, -10));
    auto& ear = camObject.addComponent<AudioListener>();

    auto& dance = e.createObject("dance").addComponent<Dance>();
    // One sprite shared by all 39 parts, so its texture is built once.
    auto body = pattern(128, 200, 80, 40);
    for (int i = 0; i < 39; ++i) {
        auto& o = e.createObject("part" + std::to_string(i));
        o.addComponent<SpriteRenderer>().sprite = body;
        // Integer division gives columns 0 to 4, at x from -2.2 to 2.2: four columns of eight and
        // a last one of seven. Height starts at 0 because Dance sets it on update.
        o.transform().setPosition(Vector3(-2.2f + (i / 8) * 1.1f, 0, 0));
        dance.parts.push_back(&o.transform());
    }
    auto& face = e.createObject("face");
    face.addComponent<SpriteRenderer>().sprite = pattern(500, 240, 200, 170);
    face.transform().setPosition(Vector3(0, 1.5f, 0));

    GameObject& canvas = createUiObject(e, "Canvas");
    canvas.addComponent<Canvas>();
    for (int i = 0; i < 10; ++i) {
        GameObject& el = createUiObject(e, "ui" + std::to_string(i), &canvas);
        auto* rect = el.getComponent<RectTransform>();
        rect->setSizeDelta({120, 50});
        // Four columns, at x -200, -70, 60 and 190, and three rows, at y -400, -340 and -280.
        // Element 9 lands at (-70, -280).
        rect->setAnchoredPosition(
            {static_cast<float>(-200 + (i % 4) * 130), static_cast<float>(-400 + (i / 4) * 60)});
        if (i % 2 == 0) {
            el.addComponent<Image>().color = Color(0.9f, 0.3f, 0.4f, 0.8f);
        } else {
            el.addComponent<Text>().text = "Compartir";
        }
    }

    auto& music = e.createObject("music").addComponent<AudioSource>();
    music.clip = e.services().get<AudioClipLoader>().load("music/baile1.ogg");
    // Keeps the music from starting in the two frames run below, ahead of the explicit play().
    music.playOnAwake = false;
    host.runFrames(2);
    music.play();

    RecorderSettings settings;
    settings.outputFolder = out;
    settings.pacing = RecorderPacing::Simulated;
    settings.preset = preset;
    settings.encoderThreads = threads;
    FfmpegVideoRecorderFactory factory(e.mainThread(), settings);

    // Timing starts after the scene is built and ends once the path has arrived, so it covers
    // creating the recorder, the 990 frames and finishing the file.
    const auto began = std::chrono::steady_clock::now();
    std::string path;
    // The callback writes to path by reference, so path is declared before the recorder and
    // outlives it.
    auto recorder = factory.create(
        540, 960, 30, 48000, 2, [&](const std::string& p) { path = p; }, 5909760, 3);
    // Timestamps come from engine time, not the wall clock, so a slow machine changes the measured
    // seconds but not the recording's timing.
    SimulatedRecordingClock clock([&] { return e.time().unscaledTimeExact(); });
    CameraInput cameraInput(*recorder, clock, e, {&camera});
    AudioInput audioInput(*recorder, clock, ear);
    host.runFrames(990);
    // The inputs hold a reference to the recorder, so they are shut down before it.
    audioInput.dispose();
    cameraInput.dispose();
    recorder->dispose();
    // The path arrives through the callback. Frames keep running meanwhile so that work queued for
    // the engine's main thread can proceed; the short sleep avoids a busy loop.
    while (path.empty()) {
        host.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Standard output carries the bare number, ready for a script to read; the readable summary
    // goes to the error stream.
    std::printf("%.3f\n", seconds);
    std::fprintf(stderr, "recorded %s (%lld frames) in %.2f s\n", path.c_str(),
                 static_cast<long long>(cameraInput.framesCommitted()), seconds);
    return 0;
}
