#pragma once
// The sandbox Audience Network SDK on the sandbox runtime. Errors carry
// Audience Network's codes: 1000 network error, 1001 no fill, 2000 server
// error, 2001 internal error.

#include <memory>

#include "platform/adsandbox/AdSandbox.h"
#include "platform/audiencenetwork/AudienceNetworkSdk.h"

namespace bc {

class SandboxAudienceNetworkSdk : public AudienceNetworkSdk {
  public:
    static constexpr int kNoFill = 1001;

    // An empty network name becomes "Audience Network".
    SandboxAudienceNetworkSdk(Engine& engine, SandboxOptions options);
    ~SandboxAudienceNetworkSdk() override;

    AdSandbox& sandbox() { return *sandbox_; }

    std::shared_ptr<AudienceNetworkInterstitial> makeInterstitial(
        const std::string& placementId) override;
    std::shared_ptr<AudienceNetworkAdView> makeAdView(const std::string& placementId,
                                                      AdViewSize size) override;
    std::shared_ptr<AudienceNetworkRewardedVideo> makeRewardedVideo(
        const std::string& placementId) override;
    double screenHeightPoints() const override;

    static std::string errorMessage(int code);

  private:
    std::shared_ptr<AdSandbox> sandbox_;
};

}  // namespace bc
