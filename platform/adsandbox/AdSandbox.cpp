/*
 * Keeps a heap of delayed work and runs it in the frame's input phase, on an SDK thread the frame
 * waits for, or on an SDK thread following the steady clock. Work enters through runLater, runs in
 * runDue with the lock released, and reaches the app through deliver. mutex_ guards the heap, the
 * script, the random generator, the step counters and the call log. The overlay pointer and handle
 * are used without it, which is why those methods are for the main thread.
 */
#include "platform/adsandbox/AdSandbox.h"

#include <algorithm>
#include <chrono>

#include "platform/adsandbox/TestAdOverlay.h"
#include "platform/engine/Engine.h"

namespace bc {

namespace {

// The standard heap keeps its largest element in front, so the reversed comparison puts the
// earliest work there. Equal times fall back to the order of queueing: (1.0, 4) runs before (1.0,
// 5).
bool later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

AdSandbox::AdSandbox(Engine& engine, SandboxOptions options)
    : engine_(engine), options_(std::move(options)), random_(options_.seed) {
    // Set before the first frame, so a delay asked for right away counts from the current time and
    // not from 0.
    frameTime_ = engine_.time().unscaledTimeExact();
    if (options_.timing != SandboxTiming::Realtime) {
        hook_ = engine_.addHook(FramePhase::Input,
                                [this] { advanceTo(engine_.time().unscaledTimeExact()); });
    }
    // Started last, when the members the thread uses are ready.
    if (options_.timing != SandboxTiming::Inline) thread_ = std::thread([this] { threadMain(); });
}

AdSandbox::~AdSandbox() {
    // The hook goes first, so no later frame calls into a sandbox being torn down.
    if (hook_) engine_.removeHook(hook_);
    {
        // Set under the lock, so a thread between its check of stop_ and its wait cannot miss the
        // wake-up.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    stepped_.notify_all();
    if (thread_.joinable()) thread_.join();
    work_.clear();  // work never run lets go of what it holds here, on the main thread
    if (std::shared_ptr<GameObject> object = overlayObject_.lock()) {
        overlay_->detach();
        engine_.destroy(*object);
    }
}

SandboxScript AdSandbox::script() const {
    std::lock_guard lock(mutex_);
    return options_.script;
}

void AdSandbox::setScript(const SandboxScript& script) {
    std::lock_guard lock(mutex_);
    options_.script = script;
}

LoadOutcome AdSandbox::drawLoad(AdKind kind, int noFillCode) {
    std::lock_guard lock(mutex_);
    const AdBehaviour& b = options_.script.of(kind);
    // A scripted error wins over the fill rate and uses up no random number.
    if (b.errorCode != 0) return {false, b.errorCode};
    // A fill rate of 1 or 0 never draws, so a script without partial fills
    // gives the same answers whatever the random seed.
    bool filled = b.fillRate >= 1.0;
    if (b.fillRate > 0.0 && b.fillRate < 1.0) {
        filled = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < b.fillRate;
    }
    return filled ? LoadOutcome{true, 0} : LoadOutcome{false, noFillCode};
}

// Call with mutex_ held. Due times and the `until` of runDue must come from this same clock.
double AdSandbox::nowLocked() const {
    return options_.timing == SandboxTiming::Realtime ? steadySeconds() : frameTime_;
}

void AdSandbox::runLater(double delay, std::function<void(AdSandbox&)> work) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        // A negative delay counts as 0. At frame time 10.0 a delay of 0.5 falls due at 10.5 and,
        // outside Realtime, runs in the first frame that reaches it.
        work_.push_back({nowLocked() + std::max(0.0, delay), nextOrder_++, std::move(work)});
        std::push_heap(work_.begin(), work_.end(), [](auto& a, auto& b) { return later(a, b); });
    }
    // Lets a Realtime thread shorten its sleep when the new work is due sooner.
    wake_.notify_all();
}

void AdSandbox::deliver(std::function<void()> callback) {
    engine_.mainThread().post(std::move(callback));
}

void AdSandbox::record(std::string line) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(line));
}

std::vector<std::string> AdSandbox::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Enter with the lock held; it is held again on return. It is released around each call because
// work may call drawLoad or runLater, which take the same non-recursive mutex. Work queued
// meanwhile runs in this pass too if it is due by `until`.
void AdSandbox::runDue(std::unique_lock<std::mutex>& lock, double until) {
    auto cmp = [](auto& a, auto& b) { return later(a, b); };
    while (!stop_ && !work_.empty() && work_.front().due <= until) {
        std::pop_heap(work_.begin(), work_.end(), cmp);
        Work w = std::move(work_.back());
        work_.pop_back();
        lock.unlock();
        w.fn(*this);
        w.fn = nullptr;  // what it captured goes here, off the lock
        lock.lock();
    }
}

void AdSandbox::advanceTo(double frameTime) {
    std::unique_lock lock(mutex_);
    frameTime_ = frameTime;
    if (options_.timing == SandboxTiming::Inline) {
        runDue(lock, frameTime);
        return;
    }
    // Stepped: the SDK thread runs what is due; this frame waits for it.
    const std::uint64_t step = ++stepAsked_;
    wake_.notify_all();
    // Also ends on stop_, since a stopped thread completes no more steps.
    stepped_.wait(lock, [&] { return stop_ || stepDone_ >= step; });
}

void AdSandbox::threadMain() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (options_.timing == SandboxTiming::Stepped) {
            wake_.wait(lock, [&] { return stop_ || stepAsked_ > stepDone_; });
            if (stop_) break;
            // Taken before runDue releases the lock, so a step asked for meanwhile is not marked
            // as done.
            const std::uint64_t step = stepAsked_;
            runDue(lock, frameTime_);
            stepDone_ = step;
            stepped_.notify_all();
            continue;
        }
        runDue(lock, steadySeconds());
        // stop_ may have been set while runDue was off the lock. That wake-up has passed, so
        // waiting now could leave the destructor's join hanging.
        if (stop_) break;
        if (work_.empty()) {
            wake_.wait(lock);
        } else {
            // Work due in 0.2 seconds gives a sleep of 0.2, and overdue work gives 0. An early
            // wake-up just goes round the loop again.
            const double wait = work_.front().due - steadySeconds();
            wake_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, wait)));
        }
    }
}

// The handle is tested first: once the scene object is gone, overlay_ is a stale pointer and must
// not be followed.
TestAdOverlay* AdSandbox::overlayIfAny() {
    if (overlayObject_.expired() || !overlay_ || overlay_->destroying()) return nullptr;
    return overlay_;
}

// Makes a new overlay when the earlier one is gone or on its way out, so don't keep the reference
// across frames.
TestAdOverlay& AdSandbox::overlay() {
    if (overlayObject_.expired() || !overlay_ || overlay_->destroying()) {
        GameObject& object = engine_.createObject("TestAds " + options_.network);
        engine_.dontDestroyOnLoad(object);
        overlay_ = &object.addComponent<TestAdOverlay>();
        overlay_->network = options_.network;
        overlay_->takesTaps = options_.fullScreenTakesTaps;
        overlayObject_ = object.handle();
    }
    return *overlay_;
}

}  // namespace bc
