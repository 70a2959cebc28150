#pragma once
// The three ad network SDKs a host puts into its engine's services: AdMob,
// Audience Network and the engine vendor's network. The fakes serve tests
// frame by frame; the sandboxes run an SDK thread each. Both serve test ads
// and read their scripted behaviour from the settings "admob_sandbox",
// "facebook_sandbox" and "ludora_sandbox" (see AdBehaviour.h); a script that
// does not read is logged and its good items still apply.
//
// The host keeps what these return and lets go of it after its scene objects
// and before its engine.

#include <memory>

#include "platform/adsandbox/AdSandbox.h"

namespace bc {

class Engine;
struct Settings;
class SandboxAdmobSdk;
class SandboxAudienceNetworkSdk;
class SandboxVendorAdsSdk;

struct AdSdks {
    std::unique_ptr<SandboxAdmobSdk> admob;
    std::unique_ptr<SandboxAudienceNetworkSdk> audienceNetwork;
    std::unique_ptr<SandboxVendorAdsSdk> vendorAds;

    explicit AdSdks(Engine& engine);
    // Takes the three out of the engine's services (while they are still these).
    ~AdSdks();
    // Each network's sandbox runtime, for scripting and the call log.
    AdSandbox& admobSandbox();
    AdSandbox& audienceNetworkSandbox();
    AdSandbox& vendorAdsSandbox();

  private:
    Engine& engine_;
};

std::unique_ptr<AdSdks> installFakeAdSdks(Engine& engine, const Settings& settings);
// `fullScreenTakesTaps`: see SandboxOptions (the window turns it on).
std::unique_ptr<AdSdks> installSandboxAdSdks(Engine& engine, const Settings& settings,
                                             SandboxTiming timing, bool fullScreenTakesTaps = false);

}  // namespace bc
