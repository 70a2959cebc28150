#include "app/ActivarEnTiempo.h"

#include <gtest/gtest.h>

#include "app/splashScript.h"
#include "common/SceneNames.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

TEST(ActivarEnTiempo, TheMenuButtonsIgnoreTapsForTheirFirstTwoSeconds) {
    AppRig rig;
    rig.open(escenas::kInicio);  // start-up, then the splash menu comes up
    ASSERT_EQ(rig.scene(), escenas::kSplash);
    const char* locked[] = {"BotonEmpezar", "BotonAjustes", "BotonMasApps"};
    rig.host.runFrames(1);  // the menu's first frame: the lock begins
    const double shown = rig.engine().time().timeExact();
    for (const char* name : locked) {
        EXPECT_FALSE(rig.component<Button>(name).interactable()) << name;
    }

    // A real tap during the lock does nothing: no panel, no scene change.
    rig.tapAnyway("BotonAjustes");
    rig.tapAnyway("BotonEmpezar");
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_EQ(rig.component<splashScript>("Canvas").settingsMostrado, 0);

    rig.host.runUntil([&] { return rig.component<Button>("BotonEmpezar").interactable(); }, 3.0);
    const double unlocked = rig.engine().time().timeExact() - shown;
    EXPECT_GE(unlocked, 2.0 - 1e-6);
    EXPECT_LE(unlocked, 2.0 + 2.0 / 30);
    for (const char* name : locked) EXPECT_TRUE(rig.component<Button>(name).interactable()) << name;
    ASSERT_TRUE(rig.tap("BotonAjustes"));
    EXPECT_EQ(rig.component<splashScript>("Canvas").settingsMostrado, 1);
}

}  // namespace
}  // namespace bc
