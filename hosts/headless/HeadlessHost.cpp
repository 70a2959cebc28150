#include "hosts/headless/HeadlessHost.h"

#include "hosts/faceservices/FaceServices.h"

#include <chrono>
#include <thread>

#include "hosts/kits/FakesKit.h"
#include "hosts/kits/RequiredServices.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/FfmpegAudioClipLoader.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/LocalFileSystem.h"
#include "platform/files/MemoryFileSystem.h"
#include "platform/files/ProgramData.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/media/FakeMediaServices.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/CairoRenderer.h"
#include "platform/system/Clipboard.h"
#include "platform/system/RandomSource.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/WallClock.h"
#include "platform/ui/EventSystem.h"
#include "platform/webview/FakeWebView.h"
#include "platform/webview/InstallWebViews.h"
#include "servers/adserver/AdServer.h"

namespace bc {

HeadlessHost::HeadlessHost(HeadlessOptions options) {
    if (options.sandboxAdServer) {
        adServer_ = std::make_unique<AdServer>();
        adServer_->start();
        options.realHttp = true;
    }
    engine_ = std::make_unique<Engine>(std::make_unique<SimulatedClock>(options.frameStep));
    if (options.echoLog) engine_->log().setSink(Log::printToStderr);

    const std::string assets =
        options.assetsFolder.empty() ? programAssetsFolder() : options.assetsFolder;
    installFakesKit(kit_, *engine_,
                    {.screenWidth = options.screenWidth,
                     .screenHeight = options.screenHeight,
                     .randomSeed = options.randomSeed,
                     .assetsFolder = assets});
    // The real backends the options ask for, in place of their fakes.
    if (!options.preferenceDatabase.empty())
        kit_.own<PreferenceStore>(
            std::make_unique<SqlitePreferenceStore>(options.preferenceDatabase));
    if (!options.dataFolder.empty())
        kit_.own<FileSystem>(std::make_unique<LocalFileSystem>(assets, options.dataFolder));
    if (options.realHttp) kit_.own<HttpClient>(std::make_unique<CurlHttpClient>());
    // The app's own music and sounds, decoded from the assets as a phone would.
    kit_.own<AudioClipLoader>(std::make_unique<FfmpegAudioClipLoader>(assets));
    // The fake recorders report paths in the data folder the run really has.
    if (auto* media = kit_.find<FakeMediaServices>()) media->recordInto(kit_.get<FileSystem>());
    if (options.adjustKit) options.adjustKit(kit_);

    Services& s = engine_->services();
    s.useAll(kit_);
    settings_ = s.find<Settings>();
    mixer_ = s.find<AudioMixer>();
    prefs_ = s.find<PreferenceStore>();
    files_ = s.find<FileSystem>();
    http_ = s.find<HttpClient>();
    device_ = fakeIn<FakeDeviceInfo, DeviceInfo>(s);
    wallClock_ = fakeIn<FakeWallClock, WallClock>(s);
    urlOpener_ = fakeIn<FakeUrlOpener, UrlOpener>(s);
    clipboard_ = fakeIn<FakeClipboard, Clipboard>(s);
    random_ = fakeIn<SeededRandomSource, RandomSource>(s);
    memoryPrefs_ = fakeIn<MemoryPreferenceStore, PreferenceStore>(s);
    memoryFiles_ = fakeIn<MemoryFileSystem, FileSystem>(s);
    locale_ = fakeIn<FakeLocaleBridge, LocaleBridge>(s);
    fakeHttp_ = fakeIn<FakeHttpClient, HttpClient>(s);
    webViews_ = fakeIn<FakeWebViewFactory, WebViewFactory>(s);
    pollWebViews(*engine_);  // ---- web views: pages load at the next frame

    if (adServer_ && !adServer_->running()) {
        engine_->log().error("Sandbox ad server did not start: " + adServer_->error());
    } else if (adServer_ && settings_) {
        const std::string base = adServer_->baseUrl();
        settings_->adServerBaseUrl = base;
        settings_->analyticsServerBaseUrl = base;
        settings_->houseAdPagesBaseUrl = base;
        settings_->houseAdsPolicyBaseUrl = base;
    }

    // Input first: the event system's hook reads the state the input's hook builds.
    input_ = std::make_unique<Input>(*engine_, &scriptedInput_);
    s.set<Input>(input_.get());
    eventSystem_ = std::make_unique<EventSystem>(*engine_, *input_);
    s.set<EventSystem>(eventSystem_.get());
    faceServices_ = installFaceFakes(*engine_, *input_);  // [face services]
    if (options.render) {
        renderer_ =
            std::make_unique<CairoRenderer>(*engine_, options.screenWidth, options.screenHeight);
        s.set<CameraPictureSource>(renderer_.get());
        s.set<Screen>(renderer_.get());
    }
    screen_ = s.find<Screen>();
    requireServices(s);

    // Ad network SDKs (to move into the service kits).
    adSdks_ = options.adSdkTiming == SandboxTiming::Inline
                  ? installFakeAdSdks(*engine_, settings_ ? *settings_ : Settings{})
                  : installSandboxAdSdks(*engine_, settings_ ? *settings_ : Settings{},
                                         options.adSdkTiming);

    // Finished transfers complete before the routines that wait on them run.
    // Simulated time outruns real sockets, so with real HTTP a frame waits (a
    // little, in real time) for running transfers: a reply from a loopback
    // server then lands a frame or two after its request, whatever the load.
    engine_->addHook(FramePhase::Input, [this, wait = options.realHttpWaitPerFrame] {
        http_->poll();
        auto* curl = dynamic_cast<CurlHttpClient*>(http_);
        if (!curl || wait <= 0) return;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
        while (curl->runningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            http_->poll();
        }
    });
    // The wall clock moves with simulated time, so waits on it (ad pacing, a
    // date check) see the seconds a test runs.
    engine_->addHook(FramePhase::Input, [this] {
        if (wallClock_) wallClock_->advance(engine_->time().unscaledDeltaTimeExact());
    });
    driveMixerFromEngine(*engine_, *mixer_);
}

HeadlessHost::~HeadlessHost() {
    // Scene objects first (their onDestroy may use the services), then the
    // services that hooked into the engine, then the engine itself.
    engine_->destroyAllObjects();
    adSdks_.reset();
    faceServices_.reset();  // [face services]
    eventSystem_.reset();
    input_.reset();
    renderer_.reset();
    engine_.reset();
}

void HeadlessHost::registerScene(std::string name, Engine::SceneBuilder builder) {
    engine_->registerScene(std::move(name), std::move(builder));
}

bool HeadlessHost::loadScene(std::string_view name) {
    return engine_->loadSceneNow(name);
}

void HeadlessHost::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->runFrame();
}

void HeadlessHost::runFor(double seconds) {
    // The small margin absorbs rounding in the summed frame times: with steps of 1/30, 2 seconds
    // take 60 frames even if the sum lands just under 2. A length between steps rounds up, so 0.05
    // takes two frames.
    const double end = engine_->time().unscaledTimeExact() + seconds - 1e-9;
    while (engine_->time().unscaledTimeExact() < end) engine_->runFrame();
}

// `done` is not checked before the first frame, so one frame runs even if it already holds. With
// `maxSeconds` at zero or less no frame runs and `done` is asked once.
bool HeadlessHost::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = engine_->time().unscaledTimeExact() + maxSeconds;
    while (engine_->time().unscaledTimeExact() < end) {
        engine_->runFrame();
        if (done()) return true;
    }
    // On a timeout this asks again after the last frame's check, so `done` must bear repeated
    // calls.
    return done();
}

}  // namespace bc
