/*
 * Checks how queued touch, mouse and key events turn into the state that Input reports for one
 * frame. Each test queues events on a script, runs engine frames, and reads the result back from
 * Input. The reads describe the last frame run, so the number of frames between queueing and
 * reading is part of what is tested. Every test builds its own rig, so no touch, key or tap count
 * carries over from one to another.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace bc {
namespace {

// An engine whose input hook reads scripted input; frames are 1/30 s.
struct InputRig {
    // Members are built in this order and destroyed in reverse, so engine and script exist before
    // input receives them and outlive it.
    Engine engine;
    ScriptedInput script;
    Input input{engine, &script};
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.runFrame();
    }
};

TEST(Input, ATouchGoesThroughItsPhasesWithItsMovement) {
    InputRig rig;
    rig.script.touchDown(3, {100, 200});
    rig.frames();
    ASSERT_EQ(rig.input.touchCount(), 1);
    Touch t = rig.input.touch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.deltaPosition, Vector2::zero());

    rig.frames();
    EXPECT_EQ(rig.input.touch(0).phase, TouchPhase::Stationary);

    // Both moves land in one frame. The delta runs from the last frame's (100, 200) to the final
    // (130, 180), which gives (30, -20); the middle point (110, 190) leaves no trace.
    rig.script.touchMove(3, {110, 190}).touchMove(3, {130, 180});
    rig.frames();
    t = rig.input.touch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(130, 180));
    EXPECT_EQ(t.deltaPosition, Vector2(30, -20)) << "since the previous frame, over both events";

    rig.script.touchMove(3, {130, 180});
    rig.frames();
    EXPECT_EQ(rig.input.touch(0).phase, TouchPhase::Stationary)
        << "a move to the same place is no move";

    rig.script.touchUp(3);
    rig.frames();
    ASSERT_EQ(rig.input.touchCount(), 1) << "an ended touch is seen for one frame";
    EXPECT_EQ(rig.input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(rig.input.touch(0).position, Vector2(130, 180));
    rig.frames();
    EXPECT_EQ(rig.input.touchCount(), 0);
}

// One phase is shown per frame, so the lift waits for frame 2 and everything queued after it waits
// too. Frame 1 shows Began, frame 2 shows Ended with the key press, and frame 3 shows the key
// release, which in turn could not share a frame with its press.
TEST(Input, ATapBetweenTwoFramesIsStillSeenBeginAndEnd) {
    InputRig rig;
    rig.script.touchDown(0, {5, 5}).touchUp(0).keyDown(Key::Escape).keyUp(Key::Escape);
    rig.frames();
    ASSERT_EQ(rig.input.touchCount(), 1);
    EXPECT_EQ(rig.input.touch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(rig.input.getKeyDown(Key::Escape))
        << "events keep their order behind the waiting lift";
    rig.frames();
    EXPECT_EQ(rig.input.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(rig.input.getKeyDown(Key::Escape));
    rig.frames();
    EXPECT_TRUE(rig.input.getKeyUp(Key::Escape));
    EXPECT_EQ(rig.input.touchCount(), 0);
}

TEST(Input, TapCountGrowsForQuickNearbyTaps) {
    struct Case {
        const char* name;
        // The limit is inclusive: 9 frames are 0.3 s and still count, 10 frames are about 0.33 s
        // and do not.
        int framesBetween;  // from the lift to the next touch, at 1/30 s each
        Vector2 second;
        int tapCount;
    };
    const Case cases[] = {
        {"quick and close: a double tap", 3, {102, 101}, 2},
        {"at 0.3 s exactly", 9, {100, 100}, 2},
        {"too late", 10, {100, 100}, 1},
        {"too far", 3, {140, 100}, 1},
    };
    for (const Case& c : cases) {
        InputRig rig;
        rig.script.tap(0, {100, 100});
        // The first frame shows the touch beginning and the second shows it ending, so the count
        // of frames since the lift starts here.
        rig.frames(2);
        EXPECT_EQ(rig.input.touch(0).tapCount, 1) << c.name;
        // One frame fewer than the gap, because the frame that delivers the second touch is the
        // last of the gap.
        rig.frames(c.framesBetween - 1);
        // The second tap uses another finger id, so the count must follow time and place, not the
        // finger.
        rig.script.touchDown(1, c.second);
        rig.frames();
        ASSERT_EQ(rig.input.touchCount(), 1);
        EXPECT_EQ(rig.input.touch(0).phase, TouchPhase::Began);
        EXPECT_EQ(rig.input.touch(0).tapCount, c.tapCount) << c.name;
    }
}

TEST(Input, ThreeQuickTapsCountThreeAndACancelledTouchStartsAgain) {
    InputRig rig;
    // Each tap takes two frames, so the next touch begins one frame after the last lift. After the
    // loop the third touch is still visible in its Ended frame, which is why touch(0) can be read.
    for (int i = 0; i < 3; ++i) {
        rig.script.tap(0, {50, 50});
        rig.frames(2);
    }
    EXPECT_EQ(rig.input.touch(0).tapCount, 3);
    rig.script.touchDown(0, {50, 50});
    rig.frames();
    rig.script.touchCancel(0);
    rig.frames();
    EXPECT_EQ(rig.input.touch(0).phase, TouchPhase::Canceled);
    // This touch is as quick and near as the earlier ones, so only the cancel explains a count of
    // 1.
    rig.script.touchDown(0, {50, 50});
    rig.frames();
    EXPECT_EQ(rig.input.touch(0).tapCount, 1);
}

TEST(Input, ThePointerFollowsTouchZeroElseTheMouse) {
    InputRig rig;
    rig.script.mouseMove({10, 20});
    rig.frames();
    EXPECT_EQ(rig.input.pointer().position, Vector2(10, 20));
    EXPECT_FALSE(rig.input.pointer().held);

    rig.script.click({30, 40});
    rig.frames();
    EXPECT_TRUE(rig.input.pointer().pressedThisFrame);
    EXPECT_TRUE(rig.input.pointer().held);
    EXPECT_TRUE(rig.input.getMouseButtonDown(0));
    rig.frames();
    EXPECT_TRUE(rig.input.pointer().releasedThisFrame);
    EXPECT_FALSE(rig.input.pointer().held);
    EXPECT_TRUE(rig.input.getMouseButtonUp(0));

    // Finger 0 takes the pointer over from the mouse, and this counts as a press.
    rig.script.touchDown(0, {300, 400}).touchDown(1, {500, 600});
    rig.frames();
    EXPECT_EQ(rig.input.touchCount(), 2);
    EXPECT_EQ(rig.input.touch(1).fingerId, 1) << "in the order the fingers went down";
    EXPECT_TRUE(rig.input.pointer().pressedThisFrame);
    EXPECT_EQ(rig.input.pointer().position, Vector2(300, 400));
    EXPECT_EQ(rig.input.mousePosition(), Vector2(30, 40)) << "the mouse itself stays where it was";

    rig.script.touchUp(0);
    rig.frames();
    EXPECT_TRUE(rig.input.pointer().releasedThisFrame);
    // Once the ended finger drops out, finger 1 moves up to index 0. The pointer jumps to it and
    // is held, but without a second press, so one finger leaving cannot cause a stray click.
    rig.frames();
    EXPECT_EQ(rig.input.touchCount(), 1);
    EXPECT_EQ(rig.input.pointer().position, Vector2(500, 600));
    EXPECT_FALSE(rig.input.pointer().pressedThisFrame) << "the remaining finger did not press anew";
    EXPECT_TRUE(rig.input.pointer().held);
}

TEST(Input, KeysAndScrollLastOneFrame) {
    InputRig rig;
    rig.script.pressKey(Key::Escape);
    rig.frames();
    EXPECT_TRUE(rig.input.getKeyDown(Key::Escape));
    EXPECT_TRUE(rig.input.getKey(Key::Escape));
    EXPECT_TRUE(rig.input.anyKeyDown());
    EXPECT_FALSE(rig.input.getKeyDown(Key::Return));
    rig.frames();
    EXPECT_FALSE(rig.input.getKeyDown(Key::Escape));
    EXPECT_TRUE(rig.input.getKeyUp(Key::Escape));
    EXPECT_FALSE(rig.input.getKey(Key::Escape));

    // Scroll amounts within a frame add up, 2.0 + 1.5 = 3.5 on the y axis, and a scroll event also
    // moves the mouse to its position.
    rig.script.scroll({70, 80}, 2.0f).scroll({70, 80}, 1.5f);
    rig.frames();
    EXPECT_EQ(rig.input.mouseScrollDelta(), Vector2(0, 3.5f));
    EXPECT_EQ(rig.input.mousePosition(), Vector2(70, 80));
    rig.frames();
    EXPECT_EQ(rig.input.mouseScrollDelta(), Vector2::zero());
}

TEST(Input, EventsThatMakeNoSenseAreIgnored) {
    InputRig rig;
    // None of these has a matching press: finger 9 never went down, nor did the button or the key.
    rig.script.touchUp(9).touchMove(9, {1, 1}).mouseUp({0, 0}).keyUp(Key::A);
    rig.frames();
    EXPECT_EQ(rig.input.touchCount(), 0);
    EXPECT_FALSE(rig.input.getMouseButtonUp(0));
    EXPECT_FALSE(rig.input.getKeyUp(Key::A));
    // An index out of range gives back a Touch with finger id 0 and writes a log line, so callers
    // should check touchCount() first.
    Touch none = rig.input.touch(0);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_TRUE(rig.engine.log().contains("no touch 0"));
}

}  // namespace
}  // namespace bc
