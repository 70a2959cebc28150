#pragma once
// The Google Mobile Ads SDK as the AdMob controller uses it: start-up with an
// application id, interstitials, banner views with a size and a position, the
// one rewarded-video object, and ad requests with extras. Every event fires on
// the main thread.

#include <map>
#include <memory>
#include <string>

#include "platform/adsandbox/SdkEvent.h"

namespace bc {

struct AdRequest {
    std::map<std::string, std::string> extras;
    AdRequest& addExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
};

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize standardBanner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

struct AdmobReward {
    std::string type = "coins";
    double amount = 1;
};

class AdmobInterstitial {
  public:
    virtual ~AdmobInterstitial() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

    SdkEvent<> OnAdLoaded;
    SdkEvent<const std::string&> OnAdFailedToLoad;  // the SDK's message
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;
    SdkEvent<> OnAdLeavingApplication;
};

// Shows itself when it has loaded.
class AdmobBannerView {
  public:
    virtual ~AdmobBannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void destroy() = 0;

    SdkEvent<> OnAdLoaded;
    SdkEvent<const std::string&> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;
    SdkEvent<> OnAdLeavingApplication;
};

class AdmobRewardedVideo {
  public:
    virtual ~AdmobRewardedVideo() = default;
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    SdkEvent<> OnAdLoaded;
    SdkEvent<const std::string&> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdStarted;
    SdkEvent<const AdmobReward&> OnAdRewarded;
    SdkEvent<> OnAdClosed;
};

class AdmobSdk {
  public:
    virtual ~AdmobSdk() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<AdmobInterstitial> makeInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<AdmobBannerView> makeBannerView(const std::string& adUnitId,
                                                            AdSize size, AdPosition position) = 0;
    // The SDK's single rewarded-video object.
    virtual AdmobRewardedVideo& rewardBasedVideo() = 0;
};

}  // namespace bc
