/*
 * Checks the script that stands in for a real input device in tests. Events gather in the current
 * frame until nextFrame() starts another, and each poll hands over one frame's worth. The second
 * test runs a scripted drag through Engine and Input to see the movement as an app would.
 */
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace bc {
namespace {

TEST(ScriptedInput, EachPollTakesOneFrameOfEvents) {
    ScriptedInput script;
    // The two nextFrame() calls in a row leave the middle frame empty, so three frames are
    // pending: down, nothing, up.
    script.touchDown(0, {0, 0}).nextFrame().nextFrame().touchUp(0);
    EXPECT_EQ(script.pendingFrames(), 3u);
    std::vector<InputEvent> out;
    script.poll(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::TouchDown);
    out.clear();
    script.poll(out);
    EXPECT_TRUE(out.empty()) << "an empty frame between";
    script.poll(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::TouchUp);
    EXPECT_TRUE(script.idle());
}

TEST(ScriptedInput, ADragMovesTheFingerEvenlyOverFrames) {
    Engine engine;
    ScriptedInput script;
    Input input(engine, &script);
    // Three steps over (90, 30) move (30, 10) each. With the touch down before and the lift after,
    // the drag takes five frames.
    script.drag(0, {0, 0}, {90, 30}, 3);
    std::vector<Vector2> positions, deltas;
    std::vector<TouchPhase> phases;
    // The script turns idle once its last frame is taken, and the lift is read in that same pass,
    // so the loop records Ended too.
    while (!script.idle()) {
        engine.runFrame();
        positions.push_back(input.touch(0).position);
        deltas.push_back(input.touch(0).deltaPosition);
        phases.push_back(input.touch(0).phase);
    }
    EXPECT_EQ(phases,
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                       TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(positions[3], Vector2(90, 30));
    EXPECT_EQ(deltas[1], Vector2(30, 10));
    EXPECT_EQ(deltas[4], Vector2::zero()) << "lifted where the last move left it";
}

}  // namespace
}  // namespace bc
