#include "hosts/headless/HeadlessHost.h"

#include <chrono>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/FfmpegAudioClipLoader.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/LocalFileSystem.h"
#include "platform/files/MemoryFileSystem.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/CairoRenderer.h"
#include "platform/render/MemoryScreen.h"
#include "platform/system/Clipboard.h"
#include "platform/system/RandomSource.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/WallClock.h"
#include "platform/ui/EventSystem.h"
#include "servers/adserver/AdServer.h"

#ifndef BC_ASSETS_DIR
#define BC_ASSETS_DIR "assets"
#endif

namespace bc {

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : wallClock_(FakeWallClock::at("2026-06-15 12:00")), random_(options.randomSeed) {
    device_.width = options.screenWidth;
    device_.height = options.screenHeight;

    if (options.preferenceDatabase.empty()) {
        auto store = std::make_unique<MemoryPreferenceStore>();
        memoryPrefs_ = store.get();
        prefs_ = std::move(store);
    } else {
        prefs_ = std::make_unique<SqlitePreferenceStore>(options.preferenceDatabase);
    }
    std::string assets = options.assetsFolder.empty() ? BC_ASSETS_DIR : options.assetsFolder;
    if (options.dataFolder.empty()) {
        auto files = std::make_unique<MemoryFileSystem>("/memory/data", assets);
        memoryFiles_ = files.get();
        files_ = std::move(files);
    } else {
        files_ = std::make_unique<LocalFileSystem>(assets, options.dataFolder);
    }

    if (options.sandboxAdServer) {
        adServer_ = std::make_unique<AdServer>();
        if (adServer_->start()) {
            const std::string base = adServer_->baseUrl();
            settings_.adServerBaseUrl = base;
            settings_.analyticsServerBaseUrl = base;
            settings_.houseAdPagesBaseUrl = base;
        }
        options.realHttp = true;
    }

    engine_ = std::make_unique<Engine>(std::make_unique<SimulatedClock>(options.frameStep));
    if (adServer_ && !adServer_->running()) {
        engine_->log().error("Sandbox ad server did not start: " + adServer_->error());
    }
    if (options.realHttp) {
        http_ = std::make_unique<CurlHttpClient>();
    } else {
        auto fake = std::make_unique<FakeHttpClient>(
            [this] { return engine_->time().unscaledTimeExact(); });
        fakeHttp_ = fake.get();
        http_ = std::move(fake);
    }
    if (options.echoLog) engine_->log().setSink(Log::printToStderr);
    Services& s = engine_->services();
    s.set<Settings>(&settings_);
    s.set<PreferenceStore>(prefs_.get());
    s.set<FileSystem>(files_.get());
    s.set<DeviceInfo>(&device_);
    s.set<WallClock>(&wallClock_);
    s.set<UrlOpener>(&urlOpener_);
    s.set<Clipboard>(&clipboard_);
    s.set<RandomSource>(&random_);
    s.set<AudioMixer>(&mixer_);
    s.set<HttpClient>(http_.get());
    s.set<LocaleBridge>(&locale_);
    clipLoader_ = std::make_unique<FfmpegAudioClipLoader>(assets);
    s.set<AudioClipLoader>(clipLoader_.get());

    // Input first: the event system's hook reads the state the input's hook builds.
    input_ = std::make_unique<Input>(*engine_, &scriptedInput_);
    s.set<Input>(input_.get());
    eventSystem_ = std::make_unique<EventSystem>(*engine_, *input_);
    s.set<EventSystem>(eventSystem_.get());
    if (options.render) {
        auto renderer =
            std::make_unique<CairoRenderer>(*engine_, options.screenWidth, options.screenHeight);
        renderer_ = renderer.get();
        s.set<CameraPictureSource>(renderer_);
        screen_ = std::move(renderer);
    } else {
        screen_ = std::make_unique<MemoryScreen>(options.screenWidth, options.screenHeight);
    }
    s.set<Screen>(screen_.get());

    // Ad network SDKs (to move into the service kits).
    adSdks_ = options.adSdkTiming == SandboxTiming::Inline
                  ? installFakeAdSdks(*engine_, settings_)
                  : installSandboxAdSdks(*engine_, settings_, options.adSdkTiming);

    // Finished transfers complete before the routines that wait on them run.
    // Simulated time outruns real sockets, so with real HTTP a frame waits (a
    // little, in real time) for running transfers: a reply from a loopback
    // server then lands a frame or two after its request, whatever the load.
    engine_->addHook(FramePhase::Input, [this, wait = options.realHttpWaitPerFrame] {
        http_->poll();
        auto* curl = dynamic_cast<CurlHttpClient*>(http_.get());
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
    engine_->addHook(FramePhase::Input,
                     [this] { wallClock_.advance(engine_->time().unscaledDeltaTimeExact()); });
    driveMixerFromEngine(*engine_, mixer_);
}

HeadlessHost::~HeadlessHost() {
    // Scene objects first (their onDestroy may use the services), then the
    // services that hooked into the engine, then the engine itself.
    engine_->destroyAllObjects();
    adSdks_.reset();
    eventSystem_.reset();
    input_.reset();
    screen_.reset();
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
    const double end = engine_->time().unscaledTimeExact() + seconds - 1e-9;
    while (engine_->time().unscaledTimeExact() < end) engine_->runFrame();
}

bool HeadlessHost::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = engine_->time().unscaledTimeExact() + maxSeconds;
    while (engine_->time().unscaledTimeExact() < end) {
        engine_->runFrame();
        if (done()) return true;
    }
    return done();
}

}  // namespace bc
