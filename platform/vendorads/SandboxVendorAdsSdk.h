#pragma once
// The sandbox of the engine vendor's ad SDK on the sandbox runtime. Every
// error it meets goes to its listeners (a banner's also to its error
// callback): a load without fill, a placement shown before it is ready.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsandbox/AdSandbox.h"
#include "platform/vendorads/VendorAdsSdk.h"

namespace bc {

class SandboxAd;

class SandboxVendorAdsSdk : public VendorAdsSdk {
  public:
    static constexpr int kNoFill = 1;

    // An empty network name becomes "Ludora Ads".
    SandboxVendorAdsSdk(Engine& engine, SandboxOptions options);
    ~SandboxVendorAdsSdk() override;

    AdSandbox& sandbox() { return *sandbox_; }
    bool testMode() const { return testMode_; }

    void initialize(const std::string& gameId, bool testMode) override;
    void addListener(std::shared_ptr<VendorAdsListener> listener) override;
    void removeListener(const std::shared_ptr<VendorAdsListener>& listener) override;
    void load(const std::string& placementId) override;
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override;
    void setBannerPosition(BannerPosition position) override;
    void loadBanner(const std::string& placementId, BannerLoadOptions options) override;
    void showBanner(const std::string& placementId) override;
    void hideBanner(bool destroy) override;

  private:
    template <class Fn>
    void toListeners(Fn fn);
    std::string message(int code, const std::string& placementId) const;

    std::shared_ptr<AdSandbox> sandbox_;
    std::vector<std::shared_ptr<VendorAdsListener>> listeners_;
    std::map<std::string, std::shared_ptr<SandboxAd>> placements_;
    std::shared_ptr<SandboxAd> banner_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool testMode_ = false;
};

}  // namespace bc
