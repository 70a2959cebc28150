#pragma once
// The engine vendor's ad SDK as the Ludora controller uses it: start-up with a
// game id and a test flag, listeners, placements loaded, asked and shown by
// id ("video"), and one banner with its position and load callbacks. Every
// listener call and callback runs on the main thread.

#include <functional>
#include <memory>
#include <string>

namespace bc {

enum class ShowResult { Failed, Skipped, Finished };
enum class BannerPosition { TopCenter, BottomCenter };

class VendorAdsListener {
  public:
    virtual ~VendorAdsListener() = default;
    virtual void onAdsReady(const std::string& placementId) = 0;
    virtual void onAdsError(const std::string& message) = 0;
    virtual void onAdsDidStart(const std::string& placementId) = 0;
    virtual void onAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

class VendorAdsSdk {
  public:
    virtual ~VendorAdsSdk() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // The SDK keeps the listener until it is removed.
    virtual void addListener(std::shared_ptr<VendorAdsListener> listener) = 0;
    virtual void removeListener(const std::shared_ptr<VendorAdsListener>& listener) = 0;
    virtual void load(const std::string& placementId) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    virtual void show(const std::string& placementId) = 0;
    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual void loadBanner(const std::string& placementId, BannerLoadOptions options) = 0;
    virtual void showBanner(const std::string& placementId) = 0;
    // Off screen; destroyed too when asked.
    virtual void hideBanner(bool destroy = false) = 0;
};

}  // namespace bc
