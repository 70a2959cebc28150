#pragma once
// The sandbox Google Mobile Ads SDK: serves test ads on the sandbox runtime
// (its own SDK thread, the scripted behaviour, the test-ad overlay). Errors
// carry AdMob's codes: 0 internal error, 1 invalid request, 2 network error,
// 3 no fill.

#include <memory>
#include <string>

#include "platform/admob/AdmobSdk.h"
#include "platform/adsandbox/AdSandbox.h"

namespace bc {

class SandboxAdmobSdk : public AdmobSdk {
  public:
    static constexpr int kNoFill = 3;

    // An empty network name becomes "Google AdMob".
    SandboxAdmobSdk(Engine& engine, SandboxOptions options);
    ~SandboxAdmobSdk() override;

    AdSandbox& sandbox() { return *sandbox_; }

    void initialize(const std::string& appId) override;
    std::shared_ptr<AdmobInterstitial> makeInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<AdmobBannerView> makeBannerView(const std::string& adUnitId, AdSize size,
                                                    AdPosition position) override;
    AdmobRewardedVideo& rewardBasedVideo() override;

    // "Error code 3: No fill."
    static std::string errorMessage(int code);
    // The request as the call log shows it: "" or " npa=1".
    static std::string describe(const AdRequest& request);

  private:
    std::shared_ptr<AdSandbox> sandbox_;
    std::shared_ptr<AdmobRewardedVideo> rewarded_;
};

}  // namespace bc
