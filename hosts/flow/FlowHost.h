#pragma once
// The world a flow runs in: the headless host set up as the flow's header
// says (device, locale, wall clock, stored entries or a preference database),
// with a software screen, scripted input, the UI event system, real HTTP and
// the ad server (the in-process sandbox unless the flow names an address).
//
//   FlowHost host(flow.world, "out/splash");
//   if (!host.start(app)) report(host.error());
//   host.frame();

#include <functional>
#include <memory>
#include <string>

#include "hosts/flow/Flow.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/input/ScriptedInput.h"

namespace bc {

class AdServer;
class CairoRenderer;
class CurlHttpClient;
class DesktopLocaleBridge;
class EventSystem;
class Input;
class Screen;

// What a flow drives: the scenes and the one it starts from.
struct FlowApp {
    std::function<void(Engine&)> registerScenes;
    std::string startScene;
};

class FlowHost {
  public:
    // `outDir` receives the data folder ("data") and the copy of a given
    // preference database; it is created when missing.
    FlowHost(const FlowWorld& world, const std::string& outDir);
    ~FlowHost();
    FlowHost(const FlowHost&) = delete;
    FlowHost& operator=(const FlowHost&) = delete;

    // Starts the ad server, registers the app's scenes and loads the start
    // scene. False, with error() saying why, when the world cannot be made.
    bool start(const FlowApp& app);
    const std::string& error() const { return error_; }

    // One frame. While HTTP requests are in flight it waits for them up to
    // one frame's length of real time, so a reply from a real server arrives
    // after about as much simulated time as it took.
    void frame();
    // Simulated seconds since the start.
    double now() const;

    HeadlessHost& host() { return *host_; }
    Engine& engine() { return host_->engine(); }
    ScriptedInput& input() { return script_; }
    Screen& screen();
    const FlowWorld& world() const { return world_; }
    const std::string& dataFolder() const { return dataFolder_; }
    // The value of `key` as the app reads it now, or nullopt when absent.
    std::optional<FlowValue> memoryValue(const std::string& key);
    // The value in storage (as flushed) of `key`, or nullopt when absent there.
    std::optional<FlowValue> storedValue(const std::string& key);
    // The base address the app reaches the ad server at.
    const std::string& adServerUrl() const { return adServerUrl_; }

  private:
    bool setUpPreferences(const std::string& outDir);

    FlowWorld world_;
    std::string dataFolder_;
    std::string databaseCopy_;
    std::string adServerUrl_;
    std::string error_;
    ScriptedInput script_;
    std::unique_ptr<AdServer> adServer_;
    std::unique_ptr<CurlHttpClient> http_;
    std::unique_ptr<DesktopLocaleBridge> locale_;
    // Torn down first (see the destructor): its engine's objects may still
    // reach every service here while they go.
    std::unique_ptr<HeadlessHost> host_;
    std::unique_ptr<CairoRenderer> renderer_;
    std::unique_ptr<Input> inputState_;
    std::unique_ptr<EventSystem> events_;
};

}  // namespace bc
