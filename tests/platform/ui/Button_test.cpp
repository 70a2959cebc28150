/*
 * Drives a button through scripted mouse input and direct press() calls, checking its tint and
 * when its listeners run. The button tints a graphic on its own object: the drawn colour is the
 * image's colour times the one for the current state, and the image's own colour stays untouched.
 * Scripted input takes effect only when frames run, while setInteractable shows at once.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/platform/ui/UiTestSupport.h"

namespace bc {
namespace {

using test::UiRig;

TEST(Button, ItsGraphicIsTintedByState) {
    UiRig rig(200, 200);
    int clicks = 0;
    Button& button = test::uiButton(rig.engine, "Start", test::makeCanvas(rig.engine).gameObject(),
                                    {0, 0}, {80, 40}, clicks);
    Image& image = *button.getComponent<Image>();
    image.color = Color(1, 0.5f, 0, 1);
    EXPECT_EQ(image.drawnColor(), Color(1, 0.5f, 0, 1));

    // The 80 x 40 button is centred on a 200 x 200 screen, so it covers x 60 to 140 and y 80 to
    // 120, and this point is its middle.
    rig.script.mouseDown({100, 100});
    rig.frames();
    EXPECT_EQ(image.drawnColor(), image.color * button.colors.pressedColor) << "held down";
    rig.script.mouseUp({100, 100});
    rig.frames();
    EXPECT_EQ(image.drawnColor(), image.color);

    // No frame runs between this and the check, so the tint must follow the state directly.
    button.setInteractable(false);
    EXPECT_EQ(image.drawnColor(), image.color * button.colors.disabledColor);
    EXPECT_EQ(image.color, Color(1, 0.5f, 0, 1)) << "the colour itself is the scene's";
    button.setInteractable(true);
    EXPECT_EQ(image.drawnColor(), image.color);
}

TEST(Button, AGraphicAddedAfterTheButtonIsItsTarget) {
    UiRig rig(200, 200);
    GameObject& o = test::uiRect(rig.engine, "Share", test::makeCanvas(rig.engine).gameObject(),
                                 {0, 0}, {80, 40});
    // The button is disabled before there is any graphic to tint. The image added later must still
    // be found and take on the disabled colour.
    Button& button = o.addComponent<Button>();
    button.setInteractable(false);
    Image& image = o.addComponent<Image>();
    rig.frames();
    EXPECT_EQ(button.targetGraphic(), &image);
    EXPECT_EQ(image.drawnColor(), button.colors.disabledColor);
}

TEST(Button, NotInteractableOrInactiveButtonsDoNotClick) {
    UiRig rig(200, 200);
    int clicks = 0;
    Button& button = test::uiButton(rig.engine, "Start", test::makeCanvas(rig.engine).gameObject(),
                                    {0, 0}, {80, 40}, clicks);
    // press() skips the pointer, so this tests the button's own conditions and not the hit test.
    button.press();
    EXPECT_EQ(clicks, 1);
    button.setInteractable(false);
    button.press();
    // Each condition is restored before the next is broken, so every refused press has a single
    // cause.
    button.setInteractable(true);
    button.setEnabled(false);
    button.press();
    button.setEnabled(true);
    button.gameObject().setActive(false);
    button.press();
    EXPECT_EQ(clicks, 1);
}

TEST(Button, AListenerThatThrowsIsLoggedAndTheOthersStillRun) {
    UiRig rig(200, 200);
    int clicks = 0;
    Button& button = test::uiButton(rig.engine, "Start", test::makeCanvas(rig.engine).gameObject(),
                                    {0, 0}, {80, 40}, clicks);
    // This sits between the click counter and the listener added next, so the exception must stop
    // neither.
    button.onClick.add([] { throw std::runtime_error("no ad today"); });
    int after = 0;
    button.onClick.add([&] { ++after; });
    rig.script.click({100, 100});
    // A scripted click presses in one frame and releases in the next, so it needs two.
    rig.frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(rig.engine.log().contains("no ad today"));
    EXPECT_TRUE(rig.engine.log().contains("'Start'"));
}

}  // namespace
}  // namespace bc
