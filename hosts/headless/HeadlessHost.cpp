#include "hosts/headless/HeadlessHost.h"

#include "platform/audio/AudioListener.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/LocalFileSystem.h"
#include "platform/files/MemoryFileSystem.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/system/Clipboard.h"
#include "platform/system/RandomSource.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/WallClock.h"

#ifndef BC_ASSETS_DIR
#define BC_ASSETS_DIR "assets"
#endif

namespace bc {

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : wallClock_(FakeWallClock::at("2026-06-15 12:00")), random_(options.randomSeed) {
    device_.width = 540;
    device_.height = 960;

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

    engine_ = std::make_unique<Engine>(std::make_unique<SimulatedClock>(options.frameStep));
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

    // The wall clock moves with simulated time, so waits on it (ad pacing, a
    // date check) see the seconds a test runs.
    engine_->addHook(FramePhase::Input,
                     [this] { wallClock_.advance(engine_->time().unscaledDeltaTimeExact()); });
    driveMixerFromEngine(*engine_, mixer_);
}

HeadlessHost::~HeadlessHost() {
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
