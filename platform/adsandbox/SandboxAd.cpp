/*
 * Carries one test ad through load, show and close, and reports each stage through its callbacks.
 * Loads and reports go through the sandbox's delayed work and then to the main thread, where the
 * ad is checked again before a callback runs. What the delayed work needs sits in state_, which it
 * shares, so it never touches an ad that may be gone. The load number in there tells a current
 * answer from an outdated one.
 */
#include "platform/adsandbox/SandboxAd.h"

#include "platform/adsandbox/AdSandbox.h"
#include "platform/adsandbox/TestAdOverlay.h"

namespace bc {

SandboxAd::SandboxAd(std::weak_ptr<AdSandbox> sandbox, AdKind kind, std::string unitId,
                     int noFillCode)
    : sandbox_(std::move(sandbox)),
      kind_(kind),
      unitId_(std::move(unitId)),
      noFillCode_(noFillCode) {}

// `keep` travels with the callback and holds its object alive until the callback has run. An ad
// destroyed on the way stays silent.
void SandboxAd::report(std::function<void(SandboxAd&)> callback, std::shared_ptr<void> keep) {
    std::shared_ptr<AdSandbox> sandbox = sandbox_.lock();
    if (!sandbox || destroyed_) return;
    std::weak_ptr<SandboxAd> self = weak_from_this();
    // The work moves what it holds on to the main thread: nothing of the app
    // is let go of on the SDK thread.
    sandbox->runLater(
        0, [self, callback = std::move(callback), keep = std::move(keep)](AdSandbox& s) mutable {
            s.deliver([self, callback = std::move(callback), keep = std::move(keep)] {
                std::shared_ptr<SandboxAd> ad = self.lock();
                if (ad && !ad->destroyed_) callback(*ad);
            });
        });
}

void SandboxAd::load() {
    std::shared_ptr<AdSandbox> sandbox = sandbox_.lock();
    if (!sandbox || destroyed_) return;
    unsigned number = 0;
    {
        std::lock_guard lock(state_->mutex);
        state_->loaded = false;
        // Outdates any load still pending: after two quick calls the answer to number 1 is dropped
        // and number 2 alone reports.
        number = ++state_->loadNumber;
    }
    // The latency is fixed now but the outcome is drawn when the answer is due, so a script
    // changed in between affects the outcome alone.
    const double latency = sandbox->script().of(kind_).latency;
    std::weak_ptr<SandboxAd> self = weak_from_this();
    sandbox->runLater(
        latency, [self, state = state_, number, kind = kind_, noFill = noFillCode_](AdSandbox& s) {
            // SDK thread: the answer is drawn here, where a real SDK's reply arrives.
            if (state->loadNumber.load() != number) return;
            const LoadOutcome outcome = s.drawLoad(kind, noFill);
            // Set ahead of the main-thread callback, so the ad can be shown slightly before
            // `loaded` is reported.
            if (outcome.filled) state->loaded = true;
            s.deliver([self, number, outcome] {
                std::shared_ptr<SandboxAd> a = self.lock();
                // Checked again because a new load or a destroy can come while this waits in the
                // main-thread queue.
                if (!a || a->destroyed_ || a->state_->loadNumber.load() != number) return;
                if (outcome.filled) {
                    if (a->callbacks.loaded) a->callbacks.loaded();
                } else if (a->callbacks.failed) {
                    a->callbacks.failed(outcome.code);
                }
            });
        });
}

// False means nothing was put on screen: the sandbox is gone, the ad is destroyed, or a
// full-screen ad has no load to show.
bool SandboxAd::show(std::shared_ptr<void> owner) {
    std::shared_ptr<AdSandbox> sandbox = sandbox_.lock();
    if (!sandbox || destroyed_) return false;
    if (kind_ == AdKind::Banner) {
        sandbox->overlay().showBanner(shared_from_this());
        // A banner without a filled load is still handed to the overlay, but no opening is
        // reported.
        if (isLoaded())
            report([](SandboxAd& a) {
                if (a.callbacks.opened) a.callbacks.opened();
            });
        return true;
    }
    // Showing uses up the load in one atomic step, so a second show returns false until another
    // load fills.
    if (!state_->loaded.exchange(false)) return false;
    // A copy, so a script change does not alter the timings of an ad already up.
    const AdBehaviour b = sandbox->script().of(kind_);
    sandbox->overlay().showFullScreen(shared_from_this(), std::move(owner), b.countdown,
                                      b.closeAfter);
    report([](SandboxAd& a) {
        if (a.callbacks.opened) a.callbacks.opened();
    });
    return true;
}

void SandboxAd::hide() {
    if (std::shared_ptr<AdSandbox> sandbox = sandbox_.lock()) {
        // Asks for an existing overlay, so hiding an ad that was never shown does not create one.
        if (TestAdOverlay* overlay = sandbox->overlayIfAny()) overlay->remove(*this);
    }
}

// May be called repeatedly. Setting destroyed_ stops reports, including those already queued, and
// raising the number drops a pending load answer.
void SandboxAd::destroy() {
    hide();
    destroyed_ = true;
    std::lock_guard lock(state_->mutex);
    ++state_->loadNumber;
    state_->loaded = false;
}

// The other kinds end their countdown without a report.
void SandboxAd::countdownEnded() {
    if (kind_ != AdKind::Rewarded) return;
    report([](SandboxAd& a) {
        if (a.callbacks.rewarded) a.callbacks.rewarded();
    });
}

// The owner rides along as `keep`. An interstitial the app has already dropped thus lives until
// its closed callback has run.
void SandboxAd::closeByUser(bool completed, std::shared_ptr<void> owner) {
    report(
        [completed](SandboxAd& a) {
            if (a.callbacks.closed) a.callbacks.closed(completed);
        },
        std::move(owner));
}

}  // namespace bc
