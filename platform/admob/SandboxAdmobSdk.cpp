/*
 * Gives the sandbox runtime the shape of the AdMob SDK: the ad objects here wrap a SandboxAd,
 * write their loads to the sandbox's call log and turn the ad's callbacks into SDK events. A load
 * passes through SandboxAd::load to the sandbox's delayed work, and the answer returns on the main
 * thread as OnAdLoaded or OnAdFailedToLoad. Interstitials and banner views belong to the caller,
 * while the SDK object keeps the one rewarded video. The ad objects hold the sandbox weakly, so
 * they may outlive it.
 */
#include "platform/admob/SandboxAdmobSdk.h"

#include "platform/adsandbox/SandboxAd.h"
#include "platform/adsandbox/TestAdOverlay.h"

namespace bc {

namespace {

class Interstitial : public AdmobInterstitial, public std::enable_shared_from_this<Interstitial> {
  public:
    // The unit is copied into the ad before unit_ takes it by move; this relies on ad_ being
    // declared ahead of unit_.
    Interstitial(std::shared_ptr<AdSandbox> sandbox, std::string unit)
        : sandbox_(sandbox),
          ad_(std::make_shared<SandboxAd>(sandbox, AdKind::Interstitial, unit,
                                          SandboxAdmobSdk::kNoFill)),
          unit_(std::move(unit)) {}
    ~Interstitial() override { ad_->destroy(); }

    // Kept out of the constructor because weak_from_this() is empty until a shared_ptr owns the
    // object. The callbacks capture it weakly: they are stored in the ad this object owns, so a
    // strong capture would be a cycle that never frees.
    void bind() {
        std::weak_ptr<Interstitial> self = weak_from_this();
        ad_->callbacks.loaded = [self] {
            if (auto s = self.lock()) s->OnAdLoaded.fire();
        };
        ad_->callbacks.failed = [self](int code) {
            if (auto s = self.lock()) s->OnAdFailedToLoad.fire(SandboxAdmobSdk::errorMessage(code));
        };
        ad_->callbacks.opened = [self] {
            if (auto s = self.lock()) s->OnAdOpening.fire();
        };
        // OnAdClosed carries no argument, so the ad's completed flag is dropped here.
        ad_->callbacks.closed = [self](bool) {
            if (auto s = self.lock()) s->OnAdClosed.fire();
        };
    }

    // A unit "u1" with the extra npa=1 is logged as "interstitial load u1 npa=1".
    void loadAd(const AdRequest& request) override {
        if (auto s = sandbox_.lock())
            s->record("interstitial load " + unit_ + SandboxAdmobSdk::describe(request));
        ad_->load();
    }
    bool isLoaded() const override { return ad_->isLoaded(); }
    void show() override {
        auto s = sandbox_.lock();
        if (!s) return;
        // Logged before the ad is asked, so a show with nothing loaded still leaves its line.
        s->record("interstitial show " + unit_);
        // On screen it outlives the app's reference: the app drops it for a fresh one.
        ad_->show(shared_from_this());
    }
    void destroy() override { ad_->destroy(); }

  private:
    std::weak_ptr<AdSandbox> sandbox_;
    std::shared_ptr<SandboxAd> ad_;
    std::string unit_;
};

class BannerView : public AdmobBannerView, public std::enable_shared_from_this<BannerView> {
  public:
    BannerView(std::shared_ptr<AdSandbox> sandbox, std::string unit, std::string where)
        : sandbox_(sandbox),
          ad_(std::make_shared<SandboxAd>(sandbox, AdKind::Banner, unit, SandboxAdmobSdk::kNoFill)),
          unit_(std::move(unit)),
          where_(std::move(where)) {}
    ~BannerView() override { ad_->destroy(); }

    // Connects the loaded and failed callbacks; this class fires no other event.
    void bind() {
        std::weak_ptr<BannerView> self = weak_from_this();
        // Weak as well, since the callback below is stored inside this same ad.
        std::weak_ptr<SandboxAd> ad = ad_;
        // A loaded banner view puts itself on screen.
        ad_->callbacks.loaded = [self, ad] {
            auto s = self.lock();
            if (!s) return;
            // The ad goes to the overlay before the event fires, so a handler of OnAdLoaded runs
            // with the banner already handed over.
            if (auto a = ad.lock()) a->show();
            s->OnAdLoaded.fire();
        };
        ad_->callbacks.failed = [self](int code) {
            if (auto s = self.lock()) s->OnAdFailedToLoad.fire(SandboxAdmobSdk::errorMessage(code));
        };
    }

    void loadAd(const AdRequest& request) override {
        if (auto s = sandbox_.lock())
            s->record("banner load " + unit_ + " " + where_ + SandboxAdmobSdk::describe(request));
        ad_->load();
    }
    // The destructor goes straight to the ad, so the log line marks an explicit destroy and not a
    // dropped reference.
    void destroy() override {
        if (auto s = sandbox_.lock()) s->record("banner destroy " + unit_);
        ad_->destroy();
    }

  private:
    std::weak_ptr<AdSandbox> sandbox_;
    std::shared_ptr<SandboxAd> ad_;
    std::string unit_, where_;
};

// The object and its event handlers stay the same from load to load; ad_ is replaced each time and
// is null before the first load.
class RewardedVideo : public AdmobRewardedVideo,
                      public std::enable_shared_from_this<RewardedVideo> {
  public:
    explicit RewardedVideo(std::shared_ptr<AdSandbox> sandbox) : sandbox_(sandbox) {}
    ~RewardedVideo() override {
        if (ad_) ad_->destroy();
    }

    void loadAd(const AdRequest& request, const std::string& adUnitId) override {
        auto s = sandbox_.lock();
        if (!s) return;
        s->record("rewarded load " + adUnitId + SandboxAdmobSdk::describe(request));
        // One object for the app; each load is a new video behind it. One on
        // screen finishes as it was.
        TestAdOverlay* overlay = s->overlayIfAny();
        // Destroying the ad on screen would silence its later reports, and the app would miss the
        // reward and the close.
        if (ad_ && (!overlay || overlay->fullScreen() != ad_)) ad_->destroy();
        ad_ = std::make_shared<SandboxAd>(s, AdKind::Rewarded, adUnitId, SandboxAdmobSdk::kNoFill);
        // Each SandboxAd has its own callbacks, so they are bound anew per load. A video still on
        // screen and the one loading behind it both fire through this object.
        std::weak_ptr<RewardedVideo> self = weak_from_this();
        ad_->callbacks.loaded = [self] {
            if (auto v = self.lock()) v->OnAdLoaded.fire();
        };
        ad_->callbacks.failed = [self](int code) {
            if (auto v = self.lock()) v->OnAdFailedToLoad.fire(SandboxAdmobSdk::errorMessage(code));
        };
        ad_->callbacks.opened = [self] {
            if (auto v = self.lock()) {
                // One opened report gives both events, opening first.
                v->OnAdOpening.fire();
                v->OnAdStarted.fire();
            }
        };
        ad_->callbacks.rewarded = [self] {
            // The reward is the default AdmobReward: an amount of 1 of type "coins".
            if (auto v = self.lock()) v->OnAdRewarded.fire(AdmobReward{});
        };
        ad_->callbacks.closed = [self](bool) {
            if (auto v = self.lock()) v->OnAdClosed.fire();
        };
        ad_->load();
    }
    bool isLoaded() const override { return ad_ && ad_->isLoaded(); }
    void show() override {
        if (auto s = sandbox_.lock()) s->record("rewarded show");
        // Passing itself as owner needs a shared_ptr to this object, which rewardBasedVideo()
        // provides.
        if (ad_) ad_->show(shared_from_this());
    }

  private:
    std::weak_ptr<AdSandbox> sandbox_;
    std::shared_ptr<SandboxAd> ad_;
};

}  // namespace

SandboxAdmobSdk::SandboxAdmobSdk(Engine& engine, SandboxOptions options) {
    if (options.network.empty()) options.network = "Google AdMob";
    sandbox_ = std::make_shared<AdSandbox>(engine, std::move(options));
}

// Members go in reverse order, so rewarded_ is released while the sandbox and its overlay still
// exist for its destroy().
SandboxAdmobSdk::~SandboxAdmobSdk() = default;

// Leaves a log line and no state; loads do not check that it was called.
void SandboxAdmobSdk::initialize(const std::string& appId) {
    sandbox_->record("initialize " + appId);
}

std::shared_ptr<AdmobInterstitial> SandboxAdmobSdk::makeInterstitial(const std::string& adUnitId) {
    auto ad = std::make_shared<Interstitial>(sandbox_, adUnitId);
    ad->bind();
    return ad;
}

// Size and position become log text such as "320x50 bottom"; the SandboxAd is not given them.
std::shared_ptr<AdmobBannerView> SandboxAdmobSdk::makeBannerView(const std::string& adUnitId,
                                                                 AdSize size, AdPosition position) {
    auto view = std::make_shared<BannerView>(
        sandbox_, adUnitId,
        std::to_string(size.width) + "x" + std::to_string(size.height) +
            (position == AdPosition::Bottom ? " bottom" : " top"));
    view->bind();
    return view;
}

// Made on first use and then kept, so the reference holds as long as this SDK object does.
AdmobRewardedVideo& SandboxAdmobSdk::rewardBasedVideo() {
    if (!rewarded_) rewarded_ = std::make_shared<RewardedVideo>(sandbox_);
    return *rewarded_;
}

// A scripted code outside 0 to 3 still gets a text: 7 gives "Error code 7: Unknown error."
std::string SandboxAdmobSdk::errorMessage(int code) {
    switch (code) {
        case 0:
            return "Error code 0: Internal error.";
        case 1:
            return "Error code 1: Invalid request.";
        case 2:
            return "Error code 2: Network error.";
        case 3:
            return "Error code 3: No fill.";
        default:
            return "Error code " + std::to_string(code) + ": Unknown error.";
    }
}

// The map is sorted by key, so the text does not depend on the order of the addExtra calls. Each
// pair brings its own leading blank and can be appended directly to a log line.
std::string SandboxAdmobSdk::describe(const AdRequest& request) {
    std::string s;
    for (const auto& [k, v] : request.extras) s += " " + k + "=" + v;
    return s;
}

}  // namespace bc
