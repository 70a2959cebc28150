#include "hosts/flow/FlowHost.h"

#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

#include "platform/http/CurlHttpClient.h"
#include "platform/input/Input.h"
#include "platform/locale/DesktopLocaleBridge.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/CairoRenderer.h"
#include "platform/ui/EventSystem.h"
#include "servers/adserver/AdServer.h"

namespace bc {

namespace fs = std::filesystem;

namespace {

AdServerFault faultNamed(const std::string& name) {
    if (name == "server_error") return AdServerFault::ServerError;
    if (name == "garbage") return AdServerFault::Garbage;
    if (name == "drop") return AdServerFault::Drop;
    if (name == "empty") return AdServerFault::Empty;
    return AdServerFault::None;
}

HeadlessOptions optionsFor(const std::string& dataFolder, const std::string& database) {
    HeadlessOptions o;
    o.dataFolder = dataFolder;
    o.preferenceDatabase = database;
    return o;
}

// A key's value in a store, telling a number from a text: an integer entry
// reads the same whatever default is named, a text entry reads the default.
std::optional<FlowValue> valueIn(const PreferenceStore& store, const std::string& key) {
    if (!store.has(key)) return std::nullopt;
    FlowValue v;
    const int a = store.getInt(key, INT_MIN), b = store.getInt(key, INT_MAX);
    if (a == b) {
        v.number = a;
    } else {
        v.isText = true;
        v.text = store.getString(key, "");
    }
    return v;
}

}  // namespace

FlowHost::FlowHost(const FlowWorld& world, const std::string& outDir) : world_(world) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    dataFolder_ = (fs::path(outDir) / "data").string();
    fs::create_directories(dataFolder_, ec);
    if (!world_.preferenceDatabase.empty()) {
        // The run works on a copy: a flow never changes the database it was given.
        databaseCopy_ = (fs::path(outDir) / "preferences.sqlite").string();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(databaseCopy_ + suffix, ec);
        fs::copy_file(world_.preferenceDatabase, databaseCopy_, fs::copy_options::overwrite_existing, ec);
        if (ec) error_ = "cannot copy the preference database " + world_.preferenceDatabase + ": " + ec.message();
    }

    host_ = std::make_unique<HeadlessHost>(optionsFor(dataFolder_, databaseCopy_));
    Engine& e = host_->engine();

    FakeDeviceInfo& d = host_->device();
    d.width = world_.screenWidth;
    d.height = world_.screenHeight;
    d.graphicsMemoryMB = world_.graphicsMemoryMB;
    d.systemMemoryMB = world_.systemMemoryMB;
    d.processors = world_.processors;
    d.processorFrequency = world_.processorFrequencyMHz;
    d.language = world_.language();
    d.model = world_.model;
    host_->wallClock().setUtc(world_.dateTime);

    // The locale as the device reports it, named by ICU in its own language; no
    // locale at all makes every read fail, as the Android bridge does.
    const std::string locale = world_.locale;
    locale_ = std::make_unique<DesktopLocaleBridge>([locale](const char* name) -> std::optional<std::string> {
        if (locale.empty() || std::string(name) != "LANG") return std::nullopt;
        return locale + ".UTF-8";
    });
    e.services().set<LocaleBridge>(locale_.get());

    renderer_ = std::make_unique<CairoRenderer>(e, world_.screenWidth, world_.screenHeight);
    e.services().set<Screen>(renderer_.get());
    inputState_ = std::make_unique<Input>(e, &script_);
    e.services().set<Input>(inputState_.get());
    events_ = std::make_unique<EventSystem>(e, *inputState_);
    e.services().set<EventSystem>(events_.get());

    http_ = std::make_unique<CurlHttpClient>();
    e.services().set<HttpClient>(http_.get());
    e.addHook(FramePhase::Input, [http = http_.get()] { http->poll(); });

    if (error_.empty()) setUpPreferences(outDir);
}

FlowHost::~FlowHost() {
    // The app's objects go while every service they might reach is still there.
    host_.reset();
    if (adServer_) adServer_->stop();
}

bool FlowHost::setUpPreferences(const std::string&) {
    PreferenceStore& prefs = host_->prefs();
    if (MemoryPreferenceStore* memory = host_->memoryPrefs()) {
        for (const auto& [key, v] : world_.stored) {
            if (v.isText) memory->preload(key, v.text);
            else memory->preload(key, v.number);
        }
        return true;
    }
    for (const auto& [key, v] : world_.stored) {
        if (v.isText) prefs.setString(key, v.text);
        else prefs.setInt(key, v.number);
    }
    if (!world_.stored.empty() && !prefs.flush()) {
        error_ = "cannot write the stored entries into the preference database copy";
        return false;
    }
    return true;
}

bool FlowHost::start(const FlowApp& app) {
    if (!error_.empty()) return false;
    Settings& settings = host_->settings();
    if (world_.adServer.address.empty()) {
        AdServerOptions options;
        if (!world_.adServer.dataDir.empty()) options.dataDir = world_.adServer.dataDir;
        adServer_ = std::make_unique<AdServer>(options);
        if (!adServer_->start()) {
            error_ = "the sandbox ad server did not start: " + adServer_->error();
            return false;
        }
        for (const auto& [path, how] : world_.adServer.misbehave) {
            adServer_->misbehave(path, {std::chrono::milliseconds(how.delayMs), faultNamed(how.fault)});
        }
        adServerUrl_ = adServer_->baseUrl();
        // The sandbox answers for the analytics and house-ad page servers too.
        settings.analyticsServerBaseUrl = adServerUrl_;
        settings.houseAdPagesBaseUrl = adServerUrl_ + "publi/";
    } else {
        adServerUrl_ = world_.adServer.address;
    }
    settings.adServerBaseUrl = adServerUrl_;
    settings.persistentDataPath = dataFolder_;

    Engine& e = host_->engine();
    if (app.registerScenes) app.registerScenes(e);
    if (!e.hasScene(app.startScene)) {
        error_ = "the app has no scene named \"" + app.startScene + "\" to start from";
        return false;
    }
    host_->loadScene(app.startScene);
    return true;
}

void FlowHost::frame() {
    if (http_->runningCount() > 0) {
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::duration<double>(1.0 / 30.0);
        while (Clock::now() < until) {
            http_->poll();
            if (http_->runningCount() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    host_->engine().runFrame();
}

double FlowHost::now() const {
    return host_->engine().time().unscaledTimeExact();
}

Screen& FlowHost::screen() {
    return *renderer_;
}

std::optional<FlowValue> FlowHost::memoryValue(const std::string& key) {
    return valueIn(host_->prefs(), key);
}

std::optional<FlowValue> FlowHost::storedValue(const std::string& key) {
    if (MemoryPreferenceStore* memory = host_->memoryPrefs()) {
        if (std::optional<int> i = memory->flushedInt(key)) return FlowValue{false, *i, {}};
        if (std::optional<std::string> s = memory->flushedString(key)) return FlowValue{true, 0, *s};
        return std::nullopt;
    }
    // What another launch would read: a fresh connection to the database copy.
    SqlitePreferenceStore stored(databaseCopy_);
    return valueIn(stored, key);
}

}  // namespace bc
