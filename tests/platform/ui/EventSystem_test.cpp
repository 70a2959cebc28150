/*
 * Drives the event system with scripted mouse, touch and scroll input and checks which object
 * reacts. A UiRig supplies the engine, the input and the event system; a test builds its canvases,
 * queues input on rig.script and runs frames so that it is delivered. The table of cases covers
 * which of two overlapping buttons wins a click, and the later tests cover press and release,
 * camera canvases, pointer covers and scrolling. Canvas positions count from the centre and
 * pointer positions from a corner, so {-100, 0} on the 400 x 300 screen is (100, 150).
 */
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/input/PointerCover.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace bc {
namespace {

using test::UiRig;

// Two buttons, "A" and "B", overlapping around the screen centre (200, 150) of a
// 400 x 300 screen; each case arranges them, then a click lands at the centre.
struct Case {
    // Serves both as the failure message and, with its punctuation replaced, as the test's name,
    // so it must stay unique in the table.
    const char* name;
    // Fills an empty rig; the two counters belong to the test body and must outlive the buttons'
    // click callbacks.
    std::function<void(UiRig&, int& a, int& b)> build;
    int clicksA, clicksB;
};

const Case kCases[] = {
    {"the later sibling is on top",
     [](UiRig& r, int& a, int& b) {
         // A spans x 130 to 230 and B 170 to 270, so both contain the click at 200.
         GameObject& c = test::makeCanvas(r.engine).gameObject();
         test::uiButton(r.engine, "A", c, {-20, 0}, {100, 60}, a);
         test::uiButton(r.engine, "B", c, {20, 0}, {100, 60}, b);
     },
     0, 1},
    {"a child is over its parent",
     [](UiRig& r, int& a, int& b) {
         GameObject& c = test::makeCanvas(r.engine).gameObject();
         // A must stay at 0: the child takes the click and does not pass it on to the parent
         // button.
         Button& parent = test::uiButton(r.engine, "A", c, {0, 0}, {200, 100}, a);
         test::uiButton(r.engine, "B", parent.gameObject(), {0, 0}, {50, 50}, b);
     },
     0, 1},
    {"a higher canvas sorting order wins over creation order",
     [](UiRig& r, int& a, int& b) {
         Canvas& first = test::makeCanvas(r.engine, "first");
         // "second" is created later and would win on equal orders; the 5 has to outweigh that.
         first.sortingOrder = 5;
         test::uiButton(r.engine, "A", first.gameObject(), {0, 0}, {100, 60}, a);
         test::uiButton(r.engine, "B", test::makeCanvas(r.engine, "second").gameObject(), {0, 0},
                        {100, 60}, b);
     },
     1, 0},
    {"an overlay is over a camera canvas",
     [](UiRig& r, int& a, int& b) {
         Camera& cam = test::addCamera(r.engine, {0, 0, -10}, true);
         Canvas& overlay = test::makeCanvas(r.engine, "overlay");
         Canvas& camera = test::makeCanvas(r.engine, "camera canvas");
         camera.renderMode = RenderMode::ScreenSpaceCamera;
         camera.setWorldCamera(&cam);
         // Being created later and having the higher order both favour the camera canvas. The
         // overlay must win all the same, so the kind of canvas counts before sortingOrder.
         camera.sortingOrder = 10;
         test::uiButton(r.engine, "A", overlay.gameObject(), {0, 0}, {100, 60}, a);
         test::uiButton(r.engine, "B", camera.gameObject(), {0, 0}, {100, 60}, b);
     },
     1, 0},
    {"an image that is no raycast target lets the click through",
     [](UiRig& r, int& a, int& b) {
         GameObject& c = test::makeCanvas(r.engine).gameObject();
         test::uiButton(r.engine, "A", c, {0, 0}, {100, 60}, a);
         test::uiButton(r.engine, "B", c, {0, 0}, {100, 60}, b)
             .getComponent<Image>()
             ->raycastTarget = false;
     },
     1, 0},
    {"a button that is not interactable blocks the one below",
     [](UiRig& r, int& a, int& b) {
         GameObject& c = test::makeCanvas(r.engine).gameObject();
         test::uiButton(r.engine, "A", c, {0, 0}, {100, 60}, a);
         // Only the reaction is switched off. The image is still hit, so the click ends at B and
         // never gets to A.
         test::uiButton(r.engine, "B", c, {0, 0}, {100, 60}, b).setInteractable(false);
     },
     0, 0},
    {"a hidden panel's button is not there",
     [](UiRig& r, int& a, int& b) {
         GameObject& c = test::makeCanvas(r.engine).gameObject();
         test::uiButton(r.engine, "A", c, {0, 0}, {100, 60}, a);
         GameObject& panel = test::uiRect(r.engine, "panel", c, {0, 0}, {300, 200});
         test::uiButton(r.engine, "B", panel, {0, 0}, {100, 60}, b);
         // Only the parent is switched off; B itself is untouched and must still disappear from
         // the hit test.
         panel.setActive(false);
     },
     1, 0},
    {"the label of a button passes the click to it",
     [](UiRig& r, int& a, int& b) {
         GameObject& c = test::makeCanvas(r.engine).gameObject();
         test::uiButton(r.engine, "A", c, {0, 0}, {100, 60}, a);
         Button& top = test::uiButton(r.engine, "B", c, {0, 0}, {100, 60}, b);
         // The label covers the whole button, so the hit lands on its Text. The label has no click
         // handler, and the search goes up to the parent, B.
         GameObject& label = test::uiRect(r.engine, "label", top.gameObject(), {0, 0}, {100, 60});
         label.addComponent<Text>().text = "Empezar";
     },
     0, 1},
    {"a click outside every button reaches none",
     [](UiRig& r, int& a, int& b) {
         GameObject& c = test::makeCanvas(r.engine).gameObject();
         // The buttons span x 30 to 70 and 330 to 370, well away from 200.
         test::uiButton(r.engine, "A", c, {-150, 0}, {40, 40}, a);
         test::uiButton(r.engine, "B", c, {150, 0}, {40, 40}, b);
     },
     0, 0},
};

class ClickDispatch : public ::testing::TestWithParam<Case> {};

TEST_P(ClickDispatch, TheTopmostRaycastTargetTakesTheClick) {
    const Case& c = GetParam();
    UiRig rig(400, 300);
    int a = 0, b = 0;
    c.build(rig, a, b);
    rig.script.click({200, 150});
    // The press is handled in one frame and the release in the next, so a single frame would not
    // complete the click.
    rig.frames(2);
    EXPECT_EQ(a, c.clicksA) << c.name;
    EXPECT_EQ(b, c.clicksB) << c.name;
}

// gtest finds this by the namespace of Case, so the two must stay together. Without it a failing
// parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// gtest accepts only letters, digits and underscores in a parameter name, so "a child is over its
// parent" becomes a_child_is_over_its_parent.
INSTANTIATE_TEST_SUITE_P(Cases, ClickDispatch, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        // The cast matters because std::isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
});

TEST(EventSystem, AClickNeedsThePressAndTheReleaseOverTheSameButton) {
    UiRig rig(400, 300);
    int a = 0, b = 0;
    GameObject& c = test::makeCanvas(rig.engine).gameObject();
    test::uiButton(rig.engine, "A", c, {-100, 0}, {80, 80}, a);
    test::uiButton(rig.engine, "B", c, {100, 0}, {80, 80}, b);

    // A spans x 60 to 140 and B 260 to 340. Neither may count a click that only began or only
    // ended on it.
    rig.script.mouseDown({100, 150}).nextFrame().mouseUp({300, 150});
    rig.frames(2);
    EXPECT_EQ(a + b, 0) << "pressed on A, released on B";

    // Touch works the same way: off the button and back before the lift still clicks.
    rig.script.touchDown(0, {100, 150})
        .nextFrame()
        .touchMove(0, {300, 150})
        .nextFrame()
        .touchMove(0, {110, 160})
        .nextFrame()
        .touchUp(0);
    // One frame for each step of the touch: down, move off, move back, lift. The lift gives no
    // position, so the last move, to (110, 160) inside A, decides.
    rig.frames(4);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST(EventSystem, AButtonHiddenBetweenPressAndReleaseIsNotClicked) {
    UiRig rig(400, 300);
    int a = 0;
    GameObject& c = test::makeCanvas(rig.engine).gameObject();
    Button& button = test::uiButton(rig.engine, "A", c, {0, 0}, {80, 80}, a);
    rig.script.click({200, 150});
    // Runs only the press; the release is still waiting, which leaves a gap to hide the button in.
    rig.frames();
    EXPECT_EQ(rig.events.pressedObject(), &button.gameObject());
    button.gameObject().setActive(false);
    rig.frames();
    EXPECT_EQ(a, 0);
    // The press must be forgotten too, not just left without a click.
    EXPECT_EQ(rig.events.pressedObject(), nullptr);
}

TEST(EventSystem, AButtonOnACameraCanvasIsClickedWhereItShows) {
    UiRig rig(400, 300);
    Camera& cam = test::addCamera(rig.engine, {0, 0, -10}, false);
    // The turned camera makes the hit test go through the camera's own view. The canvas turns with
    // it, so the button still shows at (200 + 120, 150 + 90) = (320, 240).
    cam.transform().setEulerAngles({0, 15, 0});
    Canvas& canvas = test::makeCanvas(rig.engine);
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.setWorldCamera(&cam);
    canvas.planeDistance = 5;
    int a = 0;
    test::uiButton(rig.engine, "A", canvas.gameObject(), {120, 90}, {40, 40}, a);
    // The centre of the screen is outside the button, which spans x 300 to 340 and y 220 to 260.
    rig.script.click({200, 150});
    rig.frames(2);
    EXPECT_EQ(a, 0);
    rig.script.click({320, 240});
    rig.frames(2);
    EXPECT_EQ(a, 1);
}

// Something over every canvas that takes the pointer on its left half.
class LeftHalfCover : public Component, public PointerCover {
  public:
    // The edge itself is not covered: x 199 is, x 200 is not.
    bool coversPointer(Vector2 p) const override { return p.x < 200; }
};

TEST(EventSystem, WhereAPointerCoverLiesNoButtonIsPressed) {
    UiRig rig(400, 300);
    GameObject& c = test::makeCanvas(rig.engine).gameObject();
    int a = 0, b = 0;
    test::uiButton(rig.engine, "A", c, {-100, 0}, {80, 80}, a);
    test::uiButton(rig.engine, "B", c, {100, 0}, {80, 80}, b);
    GameObject& cover = rig.engine.createObject("cover");
    // The cover has no canvas or image; being an active component that implements PointerCover is
    // enough for it to be asked.
    cover.addComponent<LeftHalfCover>();
    rig.script.click({100, 150});
    rig.frames(2);
    rig.script.click({300, 150});
    rig.frames(2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // raycast takes covers into account as well, so it finds nothing here although A lies at that
    // point.
    EXPECT_EQ(rig.events.raycast({100, 150}), nullptr);

    cover.setActive(false);  // gone: the button below takes the press again
    rig.script.click({100, 150});
    rig.frames(2);
    EXPECT_EQ(a, 1);
}

class ScrollProbe : public Component, public ScrollHandler {
  public:
    // Copies of the events, kept so that they can be examined after the frame that delivered them.
    std::vector<PointerEvent> events;
    void onScroll(const PointerEvent& e) override { events.push_back(e); }
};

TEST(EventSystem, ScrollGoesToTheHandlerUnderThePointer) {
    UiRig rig(400, 300);
    GameObject& c = test::makeCanvas(rig.engine).gameObject();
    GameObject& photo = test::uiRect(rig.engine, "photo", c, {0, 0}, {200, 200});
    auto& probe = photo.addComponent<ScrollProbe>();
    // The inner image is a child of the photo and therefore on top at the centre, but it has no
    // scroll handler of its own.
    GameObject& inner = test::uiRect(rig.engine, "inner image", photo, {0, 0}, {100, 100});
    inner.addComponent<Image>();
    photo.addComponent<Image>();

    rig.script.scroll({200, 150}, 3);
    rig.frames();
    // An ASSERT, because the next checks index the first event.
    ASSERT_EQ(probe.events.size(), 1u)
        << "from the image under the pointer up to its parent's handler";
    EXPECT_EQ(probe.events[0].scrollDelta, Vector2(0, 3));
    // The target stays the object that was hit, even though the handler sits on its parent.
    EXPECT_EQ(probe.events[0].target, &inner);

    // The photo spans x 100 to 300 and y 50 to 250, so (390, 10) misses it.
    rig.script.scroll({390, 10}, -1);
    rig.frames();
    EXPECT_EQ(probe.events.size(), 1u) << "nothing under the pointer there";

    probe.setEnabled(false);
    rig.script.scroll({200, 150}, 1);
    rig.frames();
    EXPECT_EQ(probe.events.size(), 1u) << "a disabled handler hears nothing";
}

}  // namespace
}  // namespace bc
