#pragma once
// The world a flow runs in: the headless host on the fakes kit, with real HTTP,
// real files and (when the flow gives one) a preference database in place of
// their fakes, a software screen, scripted input and the UI event system, set
// up as the flow's header says:
// device, locale, wall clock, stored entries or a preference database, and the
// ad server — the in-process sandbox unless the flow names an address.
// While it lives the process runs in the flow's time zone (TZ; UTC unless
// told), so the date-time the flow states is the device's local date-time,
// whatever the machine's zone.
//
//   FlowHost host(flow.world, "out/splash");
//   if (!host.start(app)) report(host.error());
//   host.frame();

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hosts/flow/Flow.h"
#include "hosts/headless/HeadlessHost.h"

namespace bc {

// What a flow drives: the scenes and the one it starts from.
struct FlowApp {
    std::function<void(Engine&)> registerScenes;
    std::string startScene;
};

class FlowHost {
  public:
    // `outDir` receives the data folder ("data", emptied first) and the copy of
    // a given preference database; it is created when missing.
    FlowHost(const FlowWorld& world, const std::string& outDir);
    ~FlowHost();
    FlowHost(const FlowHost&) = delete;
    FlowHost& operator=(const FlowHost&) = delete;

    // Registers the app's scenes and loads the start scene. False, with
    // error() saying why, when the world cannot be made.
    bool start(const FlowApp& app);
    const std::string& error() const { return error_; }
    // Closes the app and launches it again (see FlowHost.cpp); the error, or empty.
    std::string restart();

    void frame();
    // Runs frames until the last one loaded no scene. A scene loaded at the end
    // of a frame is first started, updated and drawn in the next one: only then
    // does the screen show it, with its objects as their start left them.
    void settle();
    // Simulated seconds since the start.
    double now() const;

    HeadlessHost& host() { return *host_; }
    Engine& engine() { return host_->engine(); }
    ScriptedInput& input() { return host_->scriptedInput(); }
    Screen& screen() { return host_->screen(); }
    const FlowWorld& world() const { return world_; }
    const std::string& dataFolder() const { return dataFolder_; }
    // Where the app's recordings go: the data folder, as on the desktop host.
    const std::string& videosFolder() const { return dataFolder_; }
    // Writes a file in the data or videos folder; the error, or empty.
    std::string putFile(const FlowFile& file) const;
    // A value naming a file in one of the folders as the text of its absolute
    // path; any other value as it is.
    FlowValue resolve(const FlowValue& value) const;
    // The value of `key` as the app reads it now, or nullopt when absent.
    std::optional<FlowValue> memoryValue(const std::string& key);
    // The value in storage (as flushed) of `key`, or nullopt when absent there.
    std::optional<FlowValue> storedValue(const std::string& key);
    // The base address the app reaches the ad server at.
    const std::string& adServerUrl() const { return host_->settings().adServerBaseUrl; }

  private:
    void prepareFolders(const std::string& outDir);
    void makeHost();
    static double localDateTimeInZone(const std::string& dateTime);
    void setUpLocale();
    void setUpAndroidBridge();  // consent
    void setUpPreferences();

    FlowWorld world_;
    std::optional<std::string> savedTimeZone_;  // the process's TZ before the run
    std::string dataFolder_;
    std::string databaseCopy_;
    std::string error_;
    std::int64_t lastLoadFrame_ = -1;  // the frame at whose end a scene was last loaded
    // What is logged while the host is made, before its engine's log exists;
    // it outlives the host, so a thread that took it as the current log meanwhile
    // never writes to a log that is gone.
    Log earlyLog_;
    std::unique_ptr<HeadlessHost> host_;
    std::optional<FlowApp> app_;  // what start() was given, for a restart
};

}  // namespace bc
