#pragma once
// The app's engine with no window, on the simulated clock: what tests and the
// command line drive frame by frame. It runs on the fakes kit (hosts/kits),
// with the real backends the options ask for in place of single fakes; the app's
// sound is always decoded from the assets, and the screen drawn unless asked not.
//
//   HeadlessHost host;
//   host.registerScene("menu", buildMenu);
//   host.loadScene("menu");
//   host.runFor(2.0);
//   EXPECT_EQ(host.prefs().getInt("baile", 0), 3);

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/adsdks/AdSdks.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Services.h"
#include "platform/device/FakeDeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/locale/FakeLocaleBridge.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"
#include "platform/system/FakeClipboard.h"
#include "platform/system/FakeUrlOpener.h"
#include "platform/system/FakeWallClock.h"
#include "platform/system/SeededRandomSource.h"

namespace bc {

class MemoryPreferenceStore;
class MemoryFileSystem;
class FakeHttpClient;
class FakeWebViewFactory;
class AdServer;
class CairoRenderer;
class EventSystem;
class AudioClipLoader;
struct FaceServices;

struct HeadlessOptions {
    double frameStep = 1.0 / 30.0;
    // The screen (and the fake device's screen) in pixels.
    int screenWidth = 540;
    int screenHeight = 960;
    // Draw every frame with the software renderer (the Screen service). Off, the
    // screen is a black picture of the same size, for tests that never look.
    bool render = true;
    // A SQLite preference database at this path instead of the in-memory fake.
    std::string preferenceDatabase;
    // Real files: the persistent-data folder (the assets folder is the project's).
    std::string dataFolder;
    std::string assetsFolder = "";  // empty: the project's assets/
    std::uint32_t randomSeed = 1;
    // Real HTTP (libcurl) instead of the table-driven fake.
    bool realHttp = false;
    // Starts the sandbox ad server in-process on loopback and points the ad,
    // analytics and house-ad page addresses at it (implies real HTTP).
    bool sandboxAdServer = false;
    // With real HTTP, the most real seconds a frame waits for running transfers.
    double realHttpWaitPerFrame = 0.25;
    bool echoLog = false;  // also print log lines on standard error
    // Runs on the kit once it is whole, before start-up checks it: a test swaps
    // or drops services here. Start-up throws std::logic_error naming any
    // required service then missing.
    std::function<void(Services& kit)> adjustKit;
    // The ad network SDKs: Inline gives the fakes; Stepped or Realtime, the
    // sandboxes on SDK threads of their own.
    SandboxTiming adSdkTiming = SandboxTiming::Inline;
};

class HeadlessHost {
  public:
    // Throws std::logic_error naming the required services the kit lacks.
    explicit HeadlessHost(HeadlessOptions options = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Engine& engine() { return *engine_; }
    Log& log() { return engine_->log(); }
    Settings& settings() { return *settings_; }

    PreferenceStore& prefs() { return *prefs_; }
    // The fake store, or nullptr when a real database was asked for.
    MemoryPreferenceStore* memoryPrefs() { return memoryPrefs_; }
    FileSystem& files() { return *files_; }
    MemoryFileSystem* memoryFiles() { return memoryFiles_; }
    FakeDeviceInfo& device() { return *device_; }
    FakeWallClock& wallClock() { return *wallClock_; }
    FakeUrlOpener& urlOpener() { return *urlOpener_; }
    FakeClipboard& clipboard() { return *clipboard_; }
    SeededRandomSource& random() { return *random_; }
    AudioMixer& mixer() { return *mixer_; }
    // The Screen service: the renderer, or a black picture when rendering is off.
    Screen& screen() { return *screen_; }
    CairoRenderer* renderer() { return renderer_.get(); }
    Input& input() { return *input_; }
    // Scripted touches, clicks and keys, delivered frame by frame.
    ScriptedInput& scriptedInput() { return scriptedInput_; }
    EventSystem& eventSystem() { return *eventSystem_; }
    HttpClient& http() { return *http_; }
    // The fake client, or nullptr with real HTTP.
    FakeHttpClient* fakeHttp() { return fakeHttp_; }
    // The web views' fake (house ads, pages), or nullptr when a host replaced it.
    FakeWebViewFactory* webViews() { return webViews_; }
    FakeLocaleBridge& locale() { return *locale_; }
    // The in-process sandbox server, or nullptr.
    AdServer* adServer() { return adServer_.get(); }
    // The ad network SDKs in the services.
    AdSdks& adSdks() { return *adSdks_; }

    void registerScene(std::string name, Engine::SceneBuilder builder);
    // Loads at once (between frames); false for an unknown scene.
    bool loadScene(std::string_view name);

    void runFrames(int frames);
    // Runs frames until `seconds` of simulated (unscaled) time have passed.
    void runFor(double seconds);
    // Runs frames until `done` holds (checked after each frame) or `maxSeconds`
    // pass; true when it held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);

    // An active object by name, or nullptr.
    GameObject* find(std::string_view name) const { return engine_->find(name); }
    bool logContains(std::string_view text) const { return engine_->log().contains(text); }

  private:
    std::unique_ptr<AdServer> adServer_;
    // The fakes kit with the options' real backends in it, owned here (filled
    // once the engine exists); the engine's services point into it.
    Services kit_;
    Settings* settings_ = nullptr;
    AudioMixer* mixer_ = nullptr;
    FakeDeviceInfo* device_ = nullptr;
    FakeWallClock* wallClock_ = nullptr;
    FakeUrlOpener* urlOpener_ = nullptr;
    FakeClipboard* clipboard_ = nullptr;
    SeededRandomSource* random_ = nullptr;
    PreferenceStore* prefs_ = nullptr;
    MemoryPreferenceStore* memoryPrefs_ = nullptr;
    FileSystem* files_ = nullptr;
    MemoryFileSystem* memoryFiles_ = nullptr;
    FakeLocaleBridge* locale_ = nullptr;
    HttpClient* http_ = nullptr;
    FakeHttpClient* fakeHttp_ = nullptr;
    FakeWebViewFactory* webViews_ = nullptr;
    ScriptedInput scriptedInput_;
    std::unique_ptr<Engine> engine_;  // its objects use everything above
    // Services that hook into the engine go before it.
    Screen* screen_ = nullptr;  // the renderer, or the kit's blank screen
    std::unique_ptr<CairoRenderer> renderer_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<EventSystem> eventSystem_;
    // [face services] camera, gallery picker, gestures, 2D physics: one kit call.
    std::unique_ptr<FaceServices> faceServices_;
    std::unique_ptr<AdSdks> adSdks_;
};

}  // namespace bc
