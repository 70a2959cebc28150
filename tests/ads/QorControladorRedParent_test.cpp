/*
 * Checks the texts a network controller and the ad event records hold before anything sets them.
 * The controller's own texts arrive when its object first becomes active and awake runs, while a
 * record keeps whatever string setRed gives it.
 */
#include "ads/QorControladorRedParent.h"

#include <gtest/gtest.h>

#include "ads/IncentivadoEventArgs.h"
#include "ads/InterstitialEventArgs.h"
#include "platform/engine/Engine.h"
#include "tests/ads/ScriptedNetworkController.h"

using namespace bc;
using namespace bc::test;

TEST(QorControladorRedParent, TextsAreUnknownUntilTheControllerWakes) {
    Engine engine;
    GameObject& o = engine.createObject("Red");
    // Switched off before the component is added, so awake has not run yet and the defaults can
    // still be read.
    o.setActive(false);
    auto& c = o.addComponent<ScriptedNetworkController>("Admob", makeAdCalls());
    EXPECT_EQ(c.getRed(), "unknown");
    EXPECT_EQ(c.nombrePublico, "unknown");
    EXPECT_EQ(c.linkPoliticas, "unknown");
    o.setActive(true);  // wakes
    EXPECT_EQ(c.getRed(), "Admob");
    EXPECT_EQ(c.nombrePublico, "Admob Ads");
}

TEST(QorControladorRedParent, EventRecordsNameNoNetworkUntilTold) {
    InterstitialEventArgs inter;
    IncentivadoEventArgs rewarded;
    EXPECT_EQ(inter.getRed(), "Unknown");
    EXPECT_EQ(rewarded.Red, "Unknown");
    inter.setRed("Nuestra");
    rewarded.setRed("admob");
    EXPECT_EQ(inter.Red, "Nuestra");
    EXPECT_EQ(rewarded.getRed(), "admob");  // kept exactly as written
}
