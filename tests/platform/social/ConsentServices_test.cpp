/*
 * Checks that the fake and the desktop installers each register a SocialSdk and an AndroidBridge
 * of their own kind, using dynamic_cast to see the concrete class behind each interface.
 */
#include "platform/social/ConsentServices.h"

#include <gtest/gtest.h>

#include "platform/android/DesktopAndroidBridge.h"
#include "platform/android/FakeAndroidBridge.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Services.h"
#include "platform/settings/Settings.h"
#include "platform/social/FakeSocialSdk.h"
#include "platform/social/SandboxSocialSdk.h"

namespace bc {
namespace {

TEST(ConsentServices, EachFamilyInstallsBothServices) {
    Services fakes;
    installConsentFakes(fakes);
    EXPECT_NE(dynamic_cast<FakeSocialSdk*>(fakes.find<SocialSdk>()), nullptr);
    EXPECT_NE(dynamic_cast<FakeAndroidBridge*>(fakes.find<AndroidBridge>()), nullptr);

    // Declared before the services that are given it, so it is destroyed after them.
    MainThreadQueue queue;
    Services desktop;
    installConsentDesktop(desktop, queue, Settings{}, "/data");
    auto* sdk = dynamic_cast<SandboxSocialSdk*>(desktop.find<SocialSdk>());
    ASSERT_NE(sdk, nullptr);
    // The file name is appended to the data folder passed in.
    EXPECT_EQ(sdk->eventsFile(), "/data/social-events.tsv");
    EXPECT_NE(dynamic_cast<DesktopAndroidBridge*>(desktop.find<AndroidBridge>()), nullptr);
}

}  // namespace
}  // namespace bc
