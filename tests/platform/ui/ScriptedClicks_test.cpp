/*
 * Checks clicking a UI object by its name, where the click is queued as scripted pointer input and
 * takes effect only as frames run. One scene holds a button that can be clicked and an object for
 * each kind of refusal. A refused attempt has to give its reason and leave the script empty.
 */
#include "platform/ui/ScriptedClicks.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestSupport.h"

namespace bc {
namespace {

using test::UiRig;

// The buttons keep references to these counters, so the scene must stay alive and in place while
// frames run. Positions are offsets from the canvas centre, which is (200, 150) on the 400 x 300
// screen used here.
struct Scene {
    int start = 0, share = 0, hidden = 0;
    explicit Scene(UiRig& rig) {
        Engine& e = rig.engine;
        GameObject& c = test::makeCanvas(e).gameObject();
        test::uiButton(e, "Start", c, {0, 60}, {120, 40}, start);
        test::uiButton(e, "Share", c, {0, 0}, {120, 40}, share).setInteractable(false);
        test::uiButton(e, "Hidden", c, {0, -60}, {120, 40}, hidden).gameObject().setActive(false);
        test::uiButton(e, "Under", c, {-150, 0}, {60, 40}, hidden);
        // Larger than the button "Under", centred on the same point and added after it, so it lies
        // on top and takes the pointer.
        test::uiRect(e, "Cover", c, {-150, 0}, {80, 80}).addComponent<Image>();
        // Its centre is at x = 200 + 500 = 700, beyond the 400 pixel width.
        test::uiButton(e, "Offscreen", c, {500, 0}, {60, 40}, hidden);
        e.createObject("Plain");
        test::uiRect(e, "Decoration", c, {100, 100}, {10, 10}).addComponent<Image>();
    }
};

TEST(ScriptedClicks, ClickingByNameGoesThroughThePointerAndClicks) {
    UiRig rig(400, 300);
    Scene scene(rig);
    ClickAttempt attempt = clickObject(rig.engine, rig.script, "Start");
    ASSERT_TRUE(attempt) << attempt.reason;
    // The button's centre in screen pixels: (200 + 0, 150 + 60).
    EXPECT_EQ(attempt.position, Vector2(200, 210));
    EXPECT_EQ(scene.start, 0) << "nothing happens before the frames run";
    // Press and release take a frame each, and the click is counted on the release.
    rig.frames();
    EXPECT_EQ(scene.start, 0) << "pressed";
    rig.frames();
    EXPECT_EQ(scene.start, 1) << "released: clicked";
}

TEST(ScriptedClicks, RefusesWithAReasonAndQueuesNothing) {
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"Nobody", "no object named 'Nobody'"},
        {"Hidden", "'Hidden' is inactive"},
        {"Share", "'Share' is not interactable"},
        {"Under", "'Under' is covered by 'Cover'"},
        {"Offscreen", "'Offscreen' is off the screen"},
        {"Plain", "'Plain' has nothing to click"},
        {"Decoration", "'Decoration' has nothing to click"},
    };
    UiRig rig(400, 300);
    Scene scene(rig);
    for (const Case& c : cases) {
        ClickAttempt attempt = clickObject(rig.engine, rig.script, c.name);
        EXPECT_FALSE(attempt) << c.name;
        EXPECT_NE(attempt.reason.find(c.reason), std::string::npos)
            << c.name << ": " << attempt.reason;
    }
    // Checked once after all the refusals, so a press queued by any one of them would show.
    EXPECT_TRUE(rig.script.idle());
}

}  // namespace
}  // namespace bc
