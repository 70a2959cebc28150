/*
 * Runs the ad SDK interface on the sandbox runtime. Placements live in a map from id to ad object:
 * load() puts an ad there and wires its callbacks, and a successful show() takes it out again, so
 * an id has to be loaded anew for its next showing. What the ads report is turned into listener
 * calls by toListeners(). The one banner is kept apart from the placements. Ad callbacks hold a
 * weak reference to alive_ and test it first, because they may run after this object is gone.
 */
#include "platform/vendorads/SandboxVendorAdsSdk.h"

#include <algorithm>

#include "platform/adsandbox/SandboxAd.h"

namespace bc {

SandboxVendorAdsSdk::SandboxVendorAdsSdk(Engine& engine, SandboxOptions options) {
    if (options.network.empty()) options.network = "Ludora Ads";
    sandbox_ = std::make_shared<AdSandbox>(engine, std::move(options));
}

SandboxVendorAdsSdk::~SandboxVendorAdsSdk() {
    // An ad already shown has left the map and is not destroyed here. Its callbacks fall silent
    // because alive_ expires with the members.
    for (auto& [id, ad] : placements_) ad->destroy();
    if (banner_) banner_->destroy();
}

template <class Fn>
void SandboxVendorAdsSdk::toListeners(Fn fn) {
    const auto copy = listeners_;  // a listener may add or remove listeners
    // The copy shares ownership, so a listener removed during the round still gets this call, and
    // one added waits for the next event.
    for (const auto& l : copy) fn(*l);
}

std::string SandboxVendorAdsSdk::message(int code, const std::string& placementId) const {
    // Code 1 for "video" gives "No fill for placement video"; code 3 gives "Error 3 loading
    // placement video".
    if (code == kNoFill) return "No fill for placement " + placementId;
    return "Error " + std::to_string(code) + " loading placement " + placementId;
}

void SandboxVendorAdsSdk::initialize(const std::string& gameId, bool testMode) {
    testMode_ = testMode;
    sandbox_->record("initialize " + gameId + (testMode ? " test" : ""));
}

void SandboxVendorAdsSdk::addListener(std::shared_ptr<VendorAdsListener> listener) {
    // Null is dropped here because toListeners() dereferences without a check. A listener added
    // twice is called twice, and one removal takes out both entries.
    if (listener) listeners_.push_back(std::move(listener));
}

void SandboxVendorAdsSdk::removeListener(const std::shared_ptr<VendorAdsListener>& listener) {
    std::erase(listeners_, listener);
}

void SandboxVendorAdsSdk::load(const std::string& placementId) {
    sandbox_->record("load " + placementId);
    // A new id gets a null entry, which the branch below fills before returning, so isReady(),
    // show() and the destructor can use entries unchecked. For an ad that is already loaded, the
    // call is recorded and no second ready event follows.
    std::shared_ptr<SandboxAd>& ad = placements_[placementId];
    // A shown placement is not taken off screen by the next load: a new ad
    // object stands behind the id.
    if (!ad || !ad->isLoaded()) {
        if (ad) ad->destroy();
        // The first letter is left out so that "rewardedVideo" and "myRewarded" both match;
        // "video" becomes an interstitial.
        const AdKind kind = placementId.find("ewarded") != std::string::npos ? AdKind::Rewarded
                                                                             : AdKind::Interstitial;
        ad = std::make_shared<SandboxAd>(sandbox_, kind, placementId, kNoFill);
        std::weak_ptr<bool> alive = alive_;
        ad->callbacks.loaded = [this, alive, placementId] {
            if (!alive.expired())
                toListeners([&](VendorAdsListener& l) { l.onAdsReady(placementId); });
        };
        ad->callbacks.failed = [this, alive, placementId](int code) {
            if (alive.expired()) return;
            const std::string m = message(code, placementId);
            toListeners([&](VendorAdsListener& l) { l.onAdsError(m); });
        };
        ad->callbacks.opened = [this, alive, placementId] {
            if (!alive.expired())
                toListeners([&](VendorAdsListener& l) { l.onAdsDidStart(placementId); });
        };
        ad->callbacks.closed = [this, alive, placementId](bool completed) {
            if (alive.expired()) return;
            // ShowResult::Failed is not sent from here: an ad that cannot be shown is reported
            // through onAdsError.
            const ShowResult r = completed ? ShowResult::Finished : ShowResult::Skipped;
            toListeners([&](VendorAdsListener& l) { l.onAdsDidFinish(placementId, r); });
        };
        ad->load();
    }
}

bool SandboxVendorAdsSdk::isReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second->isLoaded();
}

void SandboxVendorAdsSdk::show(const std::string& placementId) {
    sandbox_->record("show " + placementId);
    auto it = placements_.find(placementId);
    if (it != placements_.end()) {
        // This copy keeps the ad alive when its map entry is erased. If show() refuses, the entry
        // stays and may still become ready.
        std::shared_ptr<SandboxAd> ad = it->second;
        if (ad->show(ad)) {
            placements_.erase(it);  // the next load makes a new one
            return;
        }
    }
    // Told later, as the SDK tells everything.
    std::weak_ptr<bool> alive = alive_;
    const std::string m = "Placement " + placementId + " is not ready";
    sandbox_->runLater(0, [this, alive, m](AdSandbox& s) {
        // The test sits in the innermost function because the SDK may go away between queueing and
        // delivery.
        s.deliver([this, alive, m] {
            if (!alive.expired()) toListeners([&](VendorAdsListener& l) { l.onAdsError(m); });
        });
    });
}

void SandboxVendorAdsSdk::setBannerPosition(BannerPosition position) {
    sandbox_->record(position == BannerPosition::BottomCenter ? "banner position bottom-center"
                                                              : "banner position top-center");
}

void SandboxVendorAdsSdk::loadBanner(const std::string& placementId, BannerLoadOptions options) {
    sandbox_->record("banner load " + placementId);
    if (banner_) banner_->destroy();
    banner_ = std::make_shared<SandboxAd>(sandbox_, AdKind::Banner, placementId, kNoFill);
    std::weak_ptr<bool> alive = alive_;
    // A loaded banner is told to its own callback, not to the listeners; a failed one goes to
    // both, its own callback first.
    banner_->callbacks.loaded = [alive, options] {
        if (!alive.expired() && options.loadCallback) options.loadCallback();
    };
    banner_->callbacks.failed = [this, alive, options, placementId](int code) {
        if (alive.expired()) return;
        const std::string m = message(code, placementId);
        if (options.errorCallback) options.errorCallback(m);
        toListeners([&](VendorAdsListener& l) { l.onAdsError(m); });
    };
    banner_->load();
}

void SandboxVendorAdsSdk::showBanner(const std::string& placementId) {
    sandbox_->record("banner show " + placementId);
    // The id is recorded, but the banner shown is the one from the last loadBanner().
    if (banner_) banner_->show();
}

void SandboxVendorAdsSdk::hideBanner(bool destroy) {
    sandbox_->record(destroy ? "banner hide destroy" : "banner hide");
    if (!banner_) return;
    banner_->hide();
    // Without destroy the banner stays loaded and showBanner() can bring it back; after destroy it
    // takes a new loadBanner().
    if (destroy) {
        banner_->destroy();
        banner_.reset();
    }
}

}  // namespace bc
