/*
 * Follows the class-wide list of "more apps" buttons: a button joins it when it starts, leaves it
 * when it is destroyed, and activarBotones() activates the objects listed. The list outlives any
 * one engine, so it must be empty again once an engine has ended.
 */
#include "ads/MoreAppsIOSController.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace bc;

namespace {
// Turns the handles into plain pointers, so a test can compare the list, order included, with the
// addresses of its objects.
std::vector<GameObject*> listed() {
    std::vector<GameObject*> out;
    for (const auto& o : MoreAppsIOSController::listaBotonesMoreapps) out.push_back(o.lock().get());
    return out;
}
}  // namespace

TEST(MoreAppsIOSController, TheListHoldsStartedButtonsUntilTheyAreDestroyed) {
    Engine engine;
    GameObject& a = engine.createObject("A");
    GameObject& b = engine.createObject("B");
    GameObject& sleeping = engine.createObject("Sleeping");
    sleeping.setActive(false);
    a.addComponent<MoreAppsIOSController>();
    b.addComponent<MoreAppsIOSController>();
    sleeping.addComponent<MoreAppsIOSController>();
    EXPECT_TRUE(listed().empty());  // not started yet
    engine.runFrame();
    EXPECT_EQ(listed(), (std::vector<GameObject*>{&a, &b}));

    a.setActive(false);
    b.setActive(false);
    MoreAppsIOSController::activarBotones();
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    // An inactive object does not start, so it was not listed and activarBotones() passes it by.
    EXPECT_FALSE(sleeping.activeSelf());

    engine.destroy(a);
    engine.runFrame();
    EXPECT_EQ(listed(), (std::vector<GameObject*>{&b}));
}

TEST(MoreAppsIOSController, ShowingAnEmptyListDoesNothing) {
    {
        Engine engine;
        engine.createObject("A").addComponent<MoreAppsIOSController>();
        engine.runFrame();
    }  // the engine's end destroys the button
    EXPECT_TRUE(MoreAppsIOSController::listaBotonesMoreapps.empty());
    MoreAppsIOSController::activarBotones();
}
