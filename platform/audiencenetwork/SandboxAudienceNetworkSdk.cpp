/*
 * Implements the Audience Network interfaces on top of the ad sandbox. made() creates an ad object
 * around its own SandboxAd and then binds it, so that the SandboxAd's callbacks fire the SDK's
 * events, each through a guard that drops it once the object or its registered owner is gone. In
 * the other direction, load, show and dispose are recorded in the sandbox's call log and then
 * passed to the SandboxAd. The ad objects hold the sandbox weakly and so do not keep it alive
 * after the SDK.
 */
#include "platform/audiencenetwork/SandboxAudienceNetworkSdk.h"

#include "platform/adsandbox/SandboxAd.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"

namespace bc {

namespace {

// What every Audience Network ad object shares: its sandbox ad, the
// placement, the owner whose end silences it, and the calls every kind has.
template <class Self, class Interface>
class AdObject : public Interface, public std::enable_shared_from_this<Self> {
  public:
    // Members are initialised in the order they are declared, so ad_ copies the placement before
    // placement_ moves from it. Declaring placement_ ahead of ad_ would hand the SandboxAd a
    // moved-from string.
    AdObject(std::shared_ptr<AdSandbox> sandbox, AdKind kind, std::string placement,
             const char* what)
        : sandbox_(sandbox),
          ad_(std::make_shared<SandboxAd>(sandbox, kind, placement,
                                          SandboxAudienceNetworkSdk::kNoFill)),
          placement_(std::move(placement)),
          what_(what) {}
    // The overlay may hold the SandboxAd as well, so letting go of ad_ alone would not be sure to
    // end it.
    ~AdObject() override { ad_->destroy(); }

    void registerOwner(GameObject& owner) override {
        owner_ = owner.handle();
        // An owner that is gone and one never set both lock to null; this flag tells them apart.
        registered_ = true;
    }
    void loadAd() override {
        record("load");
        ad_->load();
    }
    void dispose() override {
        record("dispose");
        ad_->destroy();
    }

  protected:
    // A full-screen ad stays alive on screen until its close is told.
    bool showFullScreen() {
        record("show");
        // Needs the object to be held by a shared_ptr already, which made() sees to.
        return ad_->show(this->shared_from_this());
    }
    void record(const std::string& call) {
        // An entry reads like "rewarded load" followed by the placement id. Nothing is recorded
        // once the sandbox is gone.
        if (auto s = sandbox_.lock()) s->record(std::string(what_) + " " + call + " " + placement_);
    }
    // Runs `fn` on the object while it and its owner live.
    template <class Fn>
    auto guard(Fn fn) {
        // The callback is stored inside ad_, which this object owns. A shared_ptr captured here
        // would form a cycle, and the object would never be freed.
        std::weak_ptr<Self> self = this->weak_from_this();
        return [self, fn](auto&&... args) {
            // Held for the whole call, so a handler may drop the last outside reference to the
            // object while its event fires.
            std::shared_ptr<Self> s = self.lock();
            if (!s) return;
            // An object that was never registered has no owner to wait on, and its events go
            // through unchecked.
            if (s->registered_) {
                std::shared_ptr<GameObject> owner = s->owner_.lock();
                // An owner already on its way out counts as gone, even though its memory is still
                // there.
                if (!owner || owner->destroying()) return;
            }
            fn(*s, args...);
        };
    }

    std::weak_ptr<AdSandbox> sandbox_;
    std::shared_ptr<SandboxAd> ad_;
    std::string placement_;
    const char* what_;
    std::weak_ptr<GameObject> owner_;
    bool registered_ = false;
};

class Interstitial : public AdObject<Interstitial, AudienceNetworkInterstitial> {
  public:
    using AdObject::AdObject;
    void bind() {
        ad_->callbacks.loaded = guard([](Interstitial& s) { s.InterstitialAdDidLoad.fire(); });
        ad_->callbacks.failed = guard([](Interstitial& s, int code) {
            s.InterstitialAdDidFailWithError.fire(SandboxAudienceNetworkSdk::errorMessage(code));
        });
        ad_->callbacks.opened =
            guard([](Interstitial& s) { s.InterstitialAdWillLogImpression.fire(); });
        ad_->callbacks.closed =
            guard([](Interstitial& s, bool) { s.InterstitialAdWillClose.fire(); });
    }
    bool show() override { return showFullScreen(); }
};

class AdView : public AdObject<AdView, AudienceNetworkAdView> {
  public:
    using AdObject::AdObject;
    // No closed callback is bound, since only full-screen ads report a close.
    void bind() {
        ad_->callbacks.loaded = guard([](AdView& s) { s.AdViewDidLoad.fire(); });
        ad_->callbacks.failed = guard([](AdView& s, int code) {
            s.AdViewDidFailWithError.fire(SandboxAudienceNetworkSdk::errorMessage(code));
        });
        ad_->callbacks.opened = guard([](AdView& s) { s.AdViewWillLogImpression.fire(); });
    }
    bool show(double y) override {
        // y reaches only the call log, cut to a whole number (590.7 is logged as 590); the overlay
        // draws banners on the bottom edge whatever it is.
        record("show y=" + std::to_string(static_cast<int>(y)));
        // SandboxAd::show() refuses only full-screen ads that have not loaded, so a banner's
        // readiness has to be checked here.
        if (!ad_->isLoaded()) return false;
        return ad_->show();
    }
};

class RewardedVideo : public AdObject<RewardedVideo, AudienceNetworkRewardedVideo> {
  public:
    using AdObject::AdObject;
    // The interface has no event for the countdown's end, so callbacks.rewarded stays unset, and a
    // close is reported alike whether or not the video was finished.
    void bind() {
        ad_->callbacks.loaded = guard([](RewardedVideo& s) { s.RewardedVideoAdDidLoad.fire(); });
        ad_->callbacks.failed = guard([](RewardedVideo& s, int code) {
            s.RewardedVideoAdDidFailWithError.fire(SandboxAudienceNetworkSdk::errorMessage(code));
        });
        ad_->callbacks.opened =
            guard([](RewardedVideo& s) { s.RewardedVideoAdWillLogImpression.fire(); });
        ad_->callbacks.closed =
            guard([](RewardedVideo& s, bool) { s.RewardedVideoAdDidClose.fire(); });
    }
    bool show() override { return showFullScreen(); }
};

template <class T>
std::shared_ptr<T> made(std::shared_ptr<AdSandbox> sandbox, AdKind kind, const std::string& id,
                        const char* what) {
    auto ad = std::make_shared<T>(std::move(sandbox), kind, id, what);
    // Not done in the constructor: weak_from_this() is empty until a shared_ptr owns the object,
    // and the guards would then drop every event.
    ad->bind();
    return ad;
}

}  // namespace

SandboxAudienceNetworkSdk::SandboxAudienceNetworkSdk(Engine& engine, SandboxOptions options) {
    // Only an empty name is filled in, so a caller's own label stands. It must happen before
    // options is moved from.
    if (options.network.empty()) options.network = "Audience Network";
    sandbox_ = std::make_shared<AdSandbox>(engine, std::move(options));
}

SandboxAudienceNetworkSdk::~SandboxAudienceNetworkSdk() = default;

std::shared_ptr<AudienceNetworkInterstitial> SandboxAudienceNetworkSdk::makeInterstitial(
    const std::string& placementId) {
    return made<Interstitial>(sandbox_, AdKind::Interstitial, placementId, "interstitial");
}

// The size is not used; the overlay draws each banner in the same 320 to 50 proportion.
std::shared_ptr<AudienceNetworkAdView> SandboxAudienceNetworkSdk::makeAdView(
    const std::string& placementId, AdViewSize) {
    return made<AdView>(sandbox_, AdKind::Banner, placementId, "adview");
}

std::shared_ptr<AudienceNetworkRewardedVideo> SandboxAudienceNetworkSdk::makeRewardedVideo(
    const std::string& placementId) {
    return made<RewardedVideo>(sandbox_, AdKind::Rewarded, placementId, "rewarded");
}

double SandboxAudienceNetworkSdk::screenHeightPoints() const {
    // Points of a phone 360 points wide.
    const Screen* screen = sandbox_->engine().services().find<Screen>();
    // Also keeps the division below from meeting a width of 0. The fallback matches a 1080 x 1920
    // screen, where 360 * 1920 / 1080 is 640.
    if (!screen || screen->width() <= 0) return 640.0;
    return 360.0 * screen->height() / screen->width();
}

std::string SandboxAudienceNetworkSdk::errorMessage(int code) {
    switch (code) {
        case 1000:
            return "1000: Network Error";
        case 1001:
            return "1001: No Fill";
        case 2000:
            return "2000: Server Error";
        case 2001:
            return "2001: Internal Error";
        default:
            // Other codes keep the same form, number first: 1002 gives "1002: Error".
            return std::to_string(code) + ": Error";
    }
}

}  // namespace bc
