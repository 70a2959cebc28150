#pragma once
// The app on the headless host, as the tests drive it: the app's scenes
// registered, the host's screen (drawn only when the test looks at pictures)
// and scripted input, and short tones standing in for the nine music tracks
// unless a test asks for the real ones.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppScenes.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MemoryAudioClipLoader.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/image/ImageCodec.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/CairoRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedClicks.h"
#include "tests/common/GoldenImage.h"

namespace bc::test {

// A clip of `seconds` of a quiet tone.
inline std::shared_ptr<const AudioClip> toneClip(const std::string& name, double seconds,
                                                 double hz = 440) {
    const auto frames = static_cast<std::size_t>(seconds * 48000);
    std::vector<float> pcm(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const float v =
            0.2f * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / 48000.0));
        pcm[2 * i] = pcm[2 * i + 1] = v;
    }
    return std::make_shared<AudioClip>(name, std::move(pcm));
}

inline std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct AppRigOptions {
    bool render = false;  // draw every frame (tests that look at pictures)
    int width = 540;
    int height = 960;
    bool scenes = true;      // register the app's scenes
    bool realMusic = false;  // the committed tracks instead of short tones
};

class AppRig {
  public:
    explicit AppRig(AppRigOptions options = {})
        : host(hostOptions(options)), script(host.scriptedInput()) {
        if (!options.realMusic) {
            for (int n = 0; n <= 8; ++n) {
                const std::string path(rutaMusica(n));
                clips.put(path, toneClip(path, 3.0, 220.0 + 40.0 * n));
            }
            engine().services().set<AudioClipLoader>(&clips);
        }
        // The start-up scene's mediation controller asks the ad server for its
        // configuration: answer as the sandbox server would.
        host.settings().adServerBaseUrl = "https://ads.test/";
        if (auto body = readFile(std::string(BC_SOURCE_DIR) +
                                 "/servers/adserver/data/get_app_cliente.json")) {
            host.fakeHttp()->reply("https://ads.test/get_app_cliente", {.body = "[" + *body + "]"});
        }
        // The house network asks for its campaigns once the configuration is in.
        if (auto body = readFile(std::string(BC_SOURCE_DIR) +
                                 "/servers/adserver/data/get_campanas_cliente.json")) {
            host.fakeHttp()->reply("https://ads.test/get_campanas_cliente", {.body = *body});
        }
        // Its install analytics register the installation, as the sandbox
        // answers; and the rig's user answered the consent popup in an earlier
        // run, so the popup does not cover the menus of the (Spanish) device.
        host.settings().analyticsServerBaseUrl = "https://analytics.test/";
        host.fakeHttp()->reply("https://analytics.test/analytic-recieve", {.body = "recibido"});
        host.memoryPrefs()->preload("GDPR_Aceptado", 1);
        if (options.scenes) registerAppScenes(engine());
    }

    // The error lines of the run, less the mediation's lines for a request it
    // cannot serve yet: the splash menu asks for its banner before the
    // configuration has arrived ("-153"), and the network controllers are not
    // in the app yet ("No hay controlador para la red", "-123": no controller
    // in the table for the network a request reaches); and a scene opened
    // without the start-up scene has no mediation to count coins from ("-33").
    std::vector<std::string> appErrors(bool warningsToo = false) {
        std::vector<std::string> out;
        for (const LogLine& line : host.log().lines()) {
            bool counted =
                line.level == LogLevel::Error || (warningsToo && line.level == LogLevel::Warning);
            bool mediationNotReady = line.text.rfind("No hay controlador para la red", 0) == 0 ||
                                     line.text.rfind("aaa PubliController-153:", 0) == 0 ||
                                     line.text.rfind("aaa PubliController-123:", 0) == 0 ||
                                     line.text.rfind("aaa CoinsController-33:", 0) == 0;
            if (counted && !mediationNotReady) out.push_back(line.text);
        }
        return out;
    }

    Engine& engine() { return host.engine(); }
    MemoryPreferenceStore& prefs() { return *host.memoryPrefs(); }
    CairoRenderer* renderer() { return host.renderer(); }

    // Loads a scene now (between frames) and runs its first frame.
    void open(std::string_view scene) {
        ASSERT_TRUE(host.loadScene(scene)) << scene;
        host.runFrames(1);
    }
    // A tap on the object's centre, through the event system; runs the two
    // frames of the press and the release (and a third for a scene load).
    ClickAttempt tap(std::string_view name) {
        ClickAttempt a = clickObject(engine(), script, name);
        if (a) host.runFrames(3);
        return a;
    }
    // A tap at the object's centre even when its button would refuse it.
    void tapAnyway(std::string_view name) {
        GameObject* o = host.find(name);
        ASSERT_TRUE(o) << name;
        auto corners = o->getComponent<RectTransform>()->getScreenCorners();
        script.click({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        host.runFrames(3);
    }
    template <class T>
    T& component(std::string_view objectName) {
        GameObject* o = host.find(objectName);
        EXPECT_TRUE(o) << "no active object named " << objectName;
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_TRUE(c) << objectName << " has no such component";
        if (!c) throw std::logic_error("missing component");
        return *c;
    }
    std::string scene() { return engine().activeSceneName(); }

    MemoryAudioClipLoader clips;  // before the host: the engine goes first
    HeadlessHost host;
    ScriptedInput& script;

  private:
    static HeadlessOptions hostOptions(const AppRigOptions& o) {
        HeadlessOptions h;
        h.screenWidth = o.width;
        h.screenHeight = o.height;
        h.render = o.render;
        return h;
    }
};

inline void expectMatchesGolden(const Screen& screen, const std::string& name, int maxSide = 0) {
    expectMatchesGoldenIn(screen, "tests/app/golden", name, maxSide);
}

}  // namespace bc::test
