#pragma once
// One ad object of a sandbox SDK (an interstitial, a banner view, a rewarded
// video): it loads after its network's latency, answers as the script says,
// goes on screen in the network's overlay and reports what happens to it.
// The network adapters (platform/admob ...) turn these reports into their
// SDK's own events.
//
// Threads: made, loaded, shown and destroyed on the main thread; its answers
// are worked out on the SDK thread and its callbacks run on the main thread.
// A callback due after destroy(), or after the object or its sandbox is gone,
// is dropped.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/adsandbox/AdBehaviour.h"

namespace bc {

class AdSandbox;

class SandboxAd : public std::enable_shared_from_this<SandboxAd> {
  public:
    // Main thread, each one optional.
    struct Callbacks {
        std::function<void()> loaded;
        std::function<void(int code)> failed;
        std::function<void()> opened;                // on screen (a banner's impression)
        std::function<void()> rewarded;              // a rewarded video's countdown reached 0
        std::function<void(bool completed)> closed;  // full-screen: the user closed it
    };

    SandboxAd(std::weak_ptr<AdSandbox> sandbox, AdKind kind, std::string unitId, int noFillCode);

    Callbacks callbacks;

    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }

    // A new load; the answer of an earlier one still on its way is dropped.
    void load();
    // Any thread: a load has filled and the ad has not been shown since.
    bool isLoaded() const { return state_->loaded.load(); }
    // A loaded full-screen ad covers the screen until it closes, and `owner`
    // (the SDK object around it) lives until its close has been reported; a
    // banner goes to the bottom edge (drawn once loaded). False when a
    // full-screen ad was not loaded.
    bool show(std::shared_ptr<void> owner = nullptr);
    // A banner leaves the screen and stays loaded.
    void hide();
    // Off screen for good; no callback runs after this.
    void destroy();
    bool destroyed() const { return destroyed_; }

    // The overlay's reports (main thread).
    void countdownEnded();
    void closeByUser(bool completed, std::shared_ptr<void> owner);

  private:
    // What the SDK thread touches: nothing else of the object.
    // A load's answer counts only while its number is the current one; destroy
    // moves the number on, so no answer counts after it.
    struct State {
        std::atomic<bool> loaded{false};
        std::atomic<unsigned> loadNumber{0};
        std::mutex mutex;  // the number check and the loaded flag's set, as one step
    };
    // Runs `callback` on the main thread after a trip through the SDK thread;
    // `keep` is let go of on the main thread once it has run.
    void report(std::function<void(SandboxAd&)> callback, std::shared_ptr<void> keep = nullptr);

    std::weak_ptr<AdSandbox> sandbox_;
    AdKind kind_;
    std::string unitId_;
    int noFillCode_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    bool destroyed_ = false;
};

}  // namespace bc
