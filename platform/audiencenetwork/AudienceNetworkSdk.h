#pragma once
// The Audience Network SDK as the Facebook controller uses it: interstitials,
// banner views and rewarded videos, each made for a placement id and
// registered with the scene object that owns it before it loads. The SDK
// starts itself with the first ad object. Every event fires on the main
// thread, and not at all once the owner registered is gone.

#include <memory>
#include <string>

#include "platform/adsandbox/SdkEvent.h"

namespace bc {

class GameObject;

enum class AdViewSize { BannerHeight50, BannerHeight90, RectangleHeight250 };

class AudienceNetworkInterstitial {
  public:
    virtual ~AudienceNetworkInterstitial() = default;
    virtual void registerOwner(GameObject& owner) = 0;
    virtual void loadAd() = 0;
    virtual bool show() = 0;  // false when it has not loaded
    virtual void dispose() = 0;

    SdkEvent<> InterstitialAdDidLoad;
    SdkEvent<> InterstitialAdWillLogImpression;
    SdkEvent<> InterstitialAdWillClose;
    SdkEvent<const std::string&> InterstitialAdDidFailWithError;
    SdkEvent<> InterstitialAdDidClick;
};

class AudienceNetworkAdView {
  public:
    virtual ~AudienceNetworkAdView() = default;
    virtual void registerOwner(GameObject& owner) = 0;
    virtual void loadAd() = 0;
    // On screen with its top `y` points from the top of the screen.
    virtual bool show(double y) = 0;
    virtual void dispose() = 0;

    SdkEvent<> AdViewDidLoad;
    SdkEvent<const std::string&> AdViewDidFailWithError;
    SdkEvent<> AdViewWillLogImpression;
    SdkEvent<> AdViewDidClick;
};

class AudienceNetworkRewardedVideo {
  public:
    virtual ~AudienceNetworkRewardedVideo() = default;
    virtual void registerOwner(GameObject& owner) = 0;
    virtual void loadAd() = 0;
    virtual bool show() = 0;
    virtual void dispose() = 0;

    SdkEvent<> RewardedVideoAdDidLoad;
    SdkEvent<const std::string&> RewardedVideoAdDidFailWithError;
    SdkEvent<> RewardedVideoAdWillLogImpression;
    SdkEvent<> RewardedVideoAdDidClick;
    SdkEvent<> RewardedVideoAdDidClose;
};

class AudienceNetworkSdk {
  public:
    virtual ~AudienceNetworkSdk() = default;
    virtual std::shared_ptr<AudienceNetworkInterstitial> makeInterstitial(
        const std::string& placementId) = 0;
    virtual std::shared_ptr<AudienceNetworkAdView> makeAdView(const std::string& placementId,
                                                              AdViewSize size) = 0;
    virtual std::shared_ptr<AudienceNetworkRewardedVideo> makeRewardedVideo(
        const std::string& placementId) = 0;
    // The screen's height in device-independent points.
    virtual double screenHeightPoints() const = 0;
};

}  // namespace bc
