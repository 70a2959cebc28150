#include "hosts/flow/FlowHost.h"

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "hosts/flow/OutputFile.h"
#ifdef BC_FLOW_WITH_APP
#include "ads/PubliController.h"
#endif
#include "platform/android/FakeAndroidBridge.h"
#include "platform/locale/DesktopLocaleBridge.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "servers/adserver/AdServer.h"
#include "platform/camera/FakeCameraCapture.h"  // [face services]
#include "platform/gallerypicker/FakeGalleryPicker.h"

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

// A key's value in a store, telling a number from a text: an integer entry
// reads the same whatever default is named, a text entry reads the default.
std::optional<FlowValue> valueIn(const PreferenceStore& store, const std::string& key) {
    // Needed before the two reads below: for an absent key they would return their different
    // defaults, and the key would pass for a text.
    if (!store.has(key)) return std::nullopt;
    FlowValue v;
    // A stored 7 reads 7 both times. Even a stored INT_MIN is told from a text, since the second
    // read returns INT_MIN as well and not INT_MAX.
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
    if (const char* tz = getenv("TZ")) savedTimeZone_ = tz;
    setenv("TZ", world_.timeZone == "UTC" ? "UTC0" : world_.timeZone.c_str(), 1);
    tzset();

    prepareFolders(outDir);
    makeHost();
    if (error_.empty()) setUpPreferences();
}

void FlowHost::makeHost() {
    // The store is made with the host, before the engine's log exists: what it
    // logs meanwhile is kept here and handed to the engine's log.
    earlyLog_.clear();
    Log::setCurrent(&earlyLog_);

    HeadlessOptions options;
    options.screenWidth = world_.screenWidth;
    options.screenHeight = world_.screenHeight;
    options.dataFolder = dataFolder_;
    options.preferenceDatabase = databaseCopy_;
    options.realHttp = true;
    options.sandboxAdServer = world_.adServer.address.empty();
    // Ad network SDKs: sandboxes on SDK threads, stepped with the frames (to move into the service
    // kits).
    options.adSdkTiming = SandboxTiming::Stepped;
    host_ = std::make_unique<HeadlessHost>(options);
    if (&Log::current() == &earlyLog_) Log::setCurrent(&host_->log());
    for (const LogLine& line : earlyLog_.lines()) host_->log().add(line.level, line.text);

    FakeDeviceInfo& d = host_->device();
    d.graphicsMemoryMB = world_.graphicsMemoryMB;
    d.systemMemoryMB = world_.systemMemoryMB;
    d.processors = world_.processors;
    d.processorFrequency = world_.processorFrequencyMHz;
    d.language = world_.language();
    d.model = world_.model;
    host_->wallClock().set(localDateTimeInZone(world_.dateTime));
    setUpLocale();
    // [face services] the photos the camera and the gallery hand over.
    Services& faceServices = host_->engine().services();
    if (auto* camera = faceServices.find<FakeCameraCapture>()) {
        camera->picturePath = world_.cameraPhoto;
        camera->cameraPresent = world_.cameraPresent;
    }
    if (auto* gallery = faceServices.find<FakeGalleryPicker>()) gallery->chosenPath = world_.galleryPhoto;
    setUpAndroidBridge();

    Settings& settings = host_->settings();
    if (!world_.adServer.address.empty()) {
        // The given server answers for the analytics and house-ad page servers too.
        settings.adServerBaseUrl = world_.adServer.address;
        settings.analyticsServerBaseUrl = world_.adServer.address;
        settings.houseAdPagesBaseUrl = world_.adServer.address;
        settings.houseAdsPolicyBaseUrl = world_.adServer.address;
    } else if (AdServer* sandbox = host_->adServer(); sandbox && sandbox->running()) {
        for (const auto& [path, how] : world_.adServer.misbehave)
            sandbox->misbehave(path,
                               {std::chrono::milliseconds(how.delayMs), faultNamed(how.fault)});
    } else if (error_.empty()) {
        error_ = "the sandbox ad server did not start: " +
                 (sandbox ? sandbox->error() : std::string("none made"));
    }
    settings.persistentDataPath = dataFolder_;
}

// ---- restart: the app closed and launched again in the same world ----
// Storage goes on (the flushed entries of the memory store, or the database
// copy), as do the data folder and the log; what was not flushed is lost, as
// a closed app loses it. The sandbox server is a new one.
std::string FlowHost::restart() {
    if (!app_) return "the app was never started";
    PreferenceTable::Entries flushed;
    if (MemoryPreferenceStore* memory = host_->memoryPrefs()) flushed = memory->flushed();
    std::vector<LogLine> lines = host_->log().lines();
    // What the closing app logs goes on too.
    earlyLog_.clear();
    Log::setCurrent(&earlyLog_);
    host_.reset();
    for (const LogLine& line : earlyLog_.lines()) lines.push_back(line);
    makeHost();
    if (!error_.empty()) return error_;
    std::vector<LogLine> early = host_->log().lines();
    host_->log().clear();
    for (const LogLine& line : lines) host_->log().add(line.level, line.text);
    host_->log().info("flow: the app is closed and launched again");
    for (const LogLine& line : early) host_->log().add(line.level, line.text);
    if (MemoryPreferenceStore* memory = host_->memoryPrefs()) {
        for (const auto& [key, value] : flushed) {
            if (const int* i = std::get_if<int>(&value))
                memory->preload(key, *i);
            else
                memory->preload(key, std::get<std::string>(value));
        }
    }
    lastLoadFrame_ = -1;
    const FlowApp app = *app_;
    return start(app) ? std::string() : error_;
}

FlowHost::~FlowHost() {
    // The host is destroyed first, while the process is still in UTC; only then is TZ put back and
    // reread by tzset.
    host_.reset();
    if (savedTimeZone_)
        setenv("TZ", savedTimeZone_->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A fresh data folder (a reused --out keeps nothing of an earlier run), the
// copy of a given preference database, and the files the flow puts in place.
void FlowHost::prepareFolders(const std::string& outDir) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    dataFolder_ = (fs::path(outDir) / "data").string();
    // A link is removed, never followed.
    fs::remove_all(dataFolder_, ec);
    if (ec) error_ = "cannot empty the data folder " + dataFolder_ + ": " + ec.message();
    if (error_.empty() && !fs::create_directories(dataFolder_, ec) && ec)
        error_ = "cannot make the data folder " + dataFolder_ + ": " + ec.message();
    if (!world_.preferenceDatabase.empty() && error_.empty()) {
        // The run works on a copy: a flow never changes the database it was
        // given. Its -wal goes along, or the copy would miss the commits not yet
        // checkpointed into the main file; the -shm is rebuilt from the -wal.
        databaseCopy_ = (fs::path(outDir) / "preferences.sqlite").string();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(databaseCopy_ + suffix, ec);
        for (const char* suffix : {"", "-wal"}) {
            const std::string from = world_.preferenceDatabase + suffix;
            if (*suffix && !fs::exists(from, ec)) continue;
            fs::copy_file(from, databaseCopy_ + suffix, ec);
            if (ec) {
                error_ = "cannot copy the preference database " + from + ": " + ec.message();
                break;
            }
        }
    }
    for (const FlowFile& f : world_.files) {
        if (!error_.empty()) break;
        error_ = putFile(f);
    }
}

std::string FlowHost::putFile(const FlowFile& file) const {
    std::vector<std::uint8_t> bytes(file.text.begin(), file.text.end());
    if (!file.source.empty()) {
        std::ifstream in(file.source, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) return "cannot read " + file.source;
    }
    const std::string folder = file.folder == FlowFolder::Videos ? videosFolder() : dataFolder_;
    const std::string error = writeOutputFile(folder, file.path, bytes);
    return error.empty() ? error : "cannot put " + file.path + " in place: " + error;
}

FlowValue FlowHost::resolve(const FlowValue& value) const {
    if (!value.folder) return value;
    FlowValue v;
    v.isText = true;
    v.text = (fs::path(*value.folder == FlowFolder::Videos ? videosFolder() : dataFolder_) /
              value.text)
                 .string();
    return v;
}

// The seconds since 1970 of a date-time read on the device's clock, in the
// zone the process runs in (TZ is set): a time a change of hour skips or
// repeats is taken as the zone's library reads it.
double FlowHost::localDateTimeInZone(const std::string& dateTime) {
    const std::optional<double> asUtc = FakeWallClock::parseUtc(dateTime);
    if (!asUtc) return 0;
    const time_t whole = static_cast<time_t>(*asUtc);
    std::tm fields{};
    gmtime_r(&whole, &fields);
    fields.tm_isdst = -1;
    return static_cast<double>(mktime(&fields)) + (*asUtc - static_cast<double>(whole));
}

// The locale as the device reports it, its language named by ICU in itself
// ("español"); no locale at all makes every read fail, as the Android bridge
// does when it cannot answer.
void FlowHost::setUpLocale() {
    FakeLocaleBridge& fake = host_->locale();
    if (world_.locale.empty()) {
        fake.countryFailure = fake.languageFailure = "the device reports no locale";
        return;
    }
    const std::string locale = world_.locale + ".UTF-8";
    // The bridge asks this function instead of the real environment. Only LANG gets an answer,
    // "es_ES.UTF-8" for the locale es_ES, so the machine's own language settings cannot leak into
    // the run.
    const DesktopLocaleBridge named([locale](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "LANG") return locale;
        return std::nullopt;
    });
    try {
        fake.countryValue = named.country();
        fake.languageNameValue = named.languageName();
        fake.languageCodeValue = named.languageCode();
    } catch (const LocaleError& e) {
        fake.countryFailure = fake.languageFailure = e.what();
    }
}

// ---- consent: the Android bridge's default locale is the device's locale ----
// (the same country and language code; no locale makes its read fail too).
void FlowHost::setUpAndroidBridge() {
    auto* bridge = dynamic_cast<FakeAndroidBridge*>(host_->engine().services().find<AndroidBridge>());
    if (!bridge) return;
    const FakeLocaleBridge& locale = host_->locale();
    if (!locale.countryFailure.empty()) {
        bridge->localeFailure = locale.countryFailure;
        return;
    }
    bridge->locale = {locale.countryValue, locale.languageCodeValue};
}

void FlowHost::setUpPreferences() {
    if (MemoryPreferenceStore* memory = host_->memoryPrefs()) {
        for (const auto& [key, given] : world_.stored) {
            const FlowValue v = resolve(given);
            if (v.isText)
                memory->preload(key, v.text);
            else
                memory->preload(key, v.number);
        }
        return;
    }
    PreferenceStore& prefs = host_->prefs();
    for (const auto& [key, given] : world_.stored) {
        const FlowValue v = resolve(given);
        if (v.isText)
            prefs.setString(key, v.text);
        else
            prefs.setInt(key, v.number);
    }
    if (!world_.stored.empty() && !prefs.flush())
        error_ = "cannot write the stored entries into the copy of the preference database";
}

bool FlowHost::start(const FlowApp& app) {
    if (!error_.empty()) return false;
    if (!applyFlowAdNetworks(*this, world_.adNetworks, error_)) return false;
    app_ = app;
    Engine& e = host_->engine();
    e.sceneLoaded().add(
        [this](const std::string&) { lastLoadFrame_ = host_->engine().time().frameCount(); });
    if (app.registerScenes) app.registerScenes(e);
    if (!e.hasScene(app.startScene)) {
        error_ = "the app has no scene named \"" + app.startScene + "\" to start from";
        return false;
    }
    host_->loadScene(app.startScene);
    return true;
}

void FlowHost::frame() {
    host_->engine().runFrame();
}

// If the last load was noted at frame count 7, frames run until the count is above 7. A load
// during one of those frames moves the mark, and the loop goes on.
void FlowHost::settle() {
    // Bounded: a scene that loads another in every frame never settles.
    for (int i = 0; i < 100 && host_->engine().time().frameCount() <= lastLoadFrame_; ++i) frame();
}

double FlowHost::now() const {
    return host_->engine().time().unscaledTimeExact();
}

std::optional<FlowValue> FlowHost::memoryValue(const std::string& key) {
    return valueIn(host_->prefs(), key);
}

std::optional<FlowValue> FlowHost::storedValue(const std::string& key) {
    if (MemoryPreferenceStore* memory = host_->memoryPrefs()) {
        // The number is tried first, then the text; a key with neither has not been flushed, even
        // if the app can already read it from memory.
        if (std::optional<int> i = memory->flushedInt(key)) return FlowValue{false, *i, {}};
        if (std::optional<std::string> s = memory->flushedString(key))
            return FlowValue{true, 0, *s};
        return std::nullopt;
    }
    // What another launch would read: a fresh connection to the database copy.
    SqlitePreferenceStore stored(databaseCopy_);
    return valueIn(stored, key);
}

}  // namespace bc
