// The menus as a person sees them, rendered headless and compared with the
// pictures in tests/app/golden (look at those to review the design).

#include <gtest/gtest.h>

#include "app/RateUs.h"
#include "common/SceneNames.h"
#include "platform/ui/Canvas.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

TEST(AppLook, TheSplashMenuMatchesItsPicture) {
    AppRig rig({.render = true});
    rig.host.device().language = SystemLanguage::Spanish;
    rig.open(escenas::kSplash);
    rig.host.runFor(2.2);  // past the start buttons' lock
    test::expectMatchesGolden(*rig.renderer(), "splash_es");
}

TEST(AppLook, TheChristmasSplashMenuInEnglishMatchesItsPicture) {
    AppRig rig({.render = true});
    rig.host.wallClock().setUtc("2026-12-20 12:00");
    rig.open(escenas::kSplash);
    rig.host.runFor(2.2);
    test::expectMatchesGolden(*rig.renderer(), "splash_en_navidad");
}

TEST(AppLook, TheSettingsPanelMatchesItsPicture) {
    AppRig rig({.render = true});
    rig.host.device().language = SystemLanguage::Spanish;
    rig.open(escenas::kSplash);
    rig.host.runFor(2.2);
    ASSERT_TRUE(rig.tap("BotonAjustes"));
    test::expectMatchesGolden(*rig.renderer(), "splash_ajustes_es");
}

TEST(AppLook, TheRateUsDialogMatchesItsPicture) {
    AppRig rig({.render = true});
    rig.open(escenas::escenaBaile(1));
    RateUs* rate = rig.engine().findObjectOfType<RateUs>();
    EXPECT_FALSE(rate) << "the dialog waits hidden for the result screen";
    GameObject* panel = nullptr;
    for (GameObject* o : rig.engine().allObjects()) {
        if (o->name() == "RateUs") panel = o;
    }
    ASSERT_TRUE(panel);
    panel->setActive(true);
    rig.host.runFrames(1);
    ASSERT_TRUE(rig.tap("Estrella4"));
    test::expectMatchesGolden(*rig.renderer(), "rateus");
}

}  // namespace
}  // namespace bc
