#pragma once
// The runtime every sandbox ad SDK is built on: one SDK thread of its own that
// runs the SDK's work later (load answers after their latency, opened and
// closed reports), the scripted behaviour, and the overlay that shows its
// test ads. Work done on the SDK thread hands its callbacks to the main
// thread through the engine's main-thread queue, so handlers run on the main
// thread, in a later frame, as real SDK callbacks marshalled by the platform
// layer do.
//
// Owned by the host (or a test) and destroyed before the engine: the
// destructor stops and joins the SDK thread and drops work not yet done.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsandbox/AdBehaviour.h"

namespace bc {

class Engine;
class GameObject;
class TestAdOverlay;

enum class SandboxTiming {
    // No thread: work falls due in the frame's input phase on the main thread
    // (the fakes tests drive frame by frame).
    Inline,
    // The SDK thread runs the work due by the frame's time when the frame's
    // input phase hands it over, and the frame waits for it: callbacks come
    // from the SDK thread yet land in a frame known in advance (flows).
    Stepped,
    // The SDK thread runs on the steady clock, free of the frames (the window).
    Realtime,
};

struct SandboxOptions {
    std::string network;  // shown on the test ads ("Google AdMob")
    SandboxTiming timing = SandboxTiming::Inline;
    std::uint32_t seed = 1;  // fill draws
    SandboxScript script;
    // A full-screen ad takes every tap while it is up, as on a phone (the
    // window). Off, taps reach the app below as well (scripted flows tap on).
    bool fullScreenTakesTaps = false;
};

// The answer to one load.
struct LoadOutcome {
    bool filled = false;
    int code = 0;  // 0 when filled; the script's error code, or the network's no-fill code
};

class AdSandbox {
  public:
    AdSandbox(Engine& engine, SandboxOptions options);
    ~AdSandbox();
    AdSandbox(const AdSandbox&) = delete;
    AdSandbox& operator=(const AdSandbox&) = delete;

    const std::string& network() const { return options_.network; }
    Engine& engine() { return engine_; }
    SandboxTiming timing() const { return options_.timing; }

    // Any thread.
    SandboxScript script() const;
    void setScript(const SandboxScript& script);
    // Draws the answer to a load of `kind` now; `noFillCode` is the network's own.
    LoadOutcome drawLoad(AdKind kind, int noFillCode);

    // Any thread: runs `work` on the SDK thread `delay` seconds from now. The
    // sandbox it is handed lives while the work runs.
    void runLater(double delay, std::function<void(AdSandbox&)> work);
    // SDK thread (or any): hands `callback` to the main thread.
    void deliver(std::function<void()> callback);

    // What the app asked of the SDK, one line a call ("initialize ca-pub-0"),
    // for tests and the mediation report. Any thread.
    void record(std::string line);
    std::vector<std::string> calls() const;

    // Main thread: the overlay that draws this network's test ads, made on
    // first use on a scene object that survives scene loads.
    TestAdOverlay& overlay();
    // The overlay when it exists (nothing is made).
    TestAdOverlay* overlayIfAny();

  private:
    struct Work {
        double due;
        std::uint64_t order;
        std::function<void(AdSandbox&)> fn;
    };
    double nowLocked() const;
    void advanceTo(double frameTime);  // the input-phase hook
    void threadMain();
    // Runs the work due by `until`, the lock released around each call.
    void runDue(std::unique_lock<std::mutex>& lock, double until);

    Engine& engine_;
    SandboxOptions options_;
    std::uint64_t hook_ = 0;
    std::weak_ptr<GameObject> overlayObject_;
    TestAdOverlay* overlay_ = nullptr;

    mutable std::mutex mutex_;
    std::condition_variable wake_, stepped_;
    std::vector<Work> work_;  // a heap by (due, order)
    std::uint64_t nextOrder_ = 0;
    double frameTime_ = 0;  // Inline and Stepped: the last frame's time
    std::uint64_t stepAsked_ = 0, stepDone_ = 0;
    bool stop_ = false;
    std::mt19937 random_;
    std::vector<std::string> calls_;
    std::thread thread_;
};

}  // namespace bc
