/*
 * Creates the social SDK and the Android bridge as a pair, fake or desktop, and hands both to
 * `services` under their interface types.
 */
#include "platform/social/ConsentServices.h"

#include <memory>

#include "platform/android/DesktopAndroidBridge.h"
#include "platform/android/FakeAndroidBridge.h"
#include "platform/core/Services.h"
#include "platform/settings/Settings.h"
#include "platform/social/FakeSocialSdk.h"
#include "platform/social/SandboxSocialSdk.h"

namespace bc {

void installConsentFakes(Services& services) {
    services.own<SocialSdk>(std::make_unique<FakeSocialSdk>());
    services.own<AndroidBridge>(std::make_unique<FakeAndroidBridge>());
}

void installConsentDesktop(Services& services, MainThreadQueue& mainThread,
                           const Settings& settings, const std::string& dataFolder) {
    // Opening the events file does not create folders, so `dataFolder` must exist by the first
    // event; otherwise that event reaches only the log, with a warning.
    services.own<SocialSdk>(
        std::make_unique<SandboxSocialSdk>(mainThread, dataFolder + "/social-events.tsv"));
    DesktopAndroidBridgeOptions bridge;
    bridge.deviceIdKey = settings.deviceIdKey;
    services.own<AndroidBridge>(std::make_unique<DesktopAndroidBridge>(std::move(bridge)));
}

}  // namespace bc
