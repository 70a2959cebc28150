// The recognizers driven by the engine's touches: pan (and its minimum of
// touches), scale, rotate, swipe, which of them may run together, the capture
// hook, and the mouse's emulation of two fingers.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/gestures/GestureHub.h"
#include "platform/gestures/MouseGestureEmulation.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/PointerHandlers.h"

namespace bc {
namespace {

// Members are built in the order they stand: input needs the engine and the script, and hub needs
// the engine and input. The hook set in the constructor holds this, so a World must stay where it
// was made.
struct World {
    Engine engine;
    ScriptedInput script;
    Input input{engine, &script};
    GestureHub hub{engine, input};
    std::vector<GameObject*> under;  // what the touches land on
    World() {
        hub.objectsAt = [this](Vector2) { return under; };
    }
    void run(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.runFrame();
    }
    void runAll() {
        while (!script.idle()) run();
        // Two more frames after the script runs dry let the recognizers finish; the pan test
        // relies on this when it expects the state to be Possible again.
        run(2);
    }
};

// What a recognizer reported over a run. Movements and turns add up from 0, while scale steps
// multiply, so product starts at 1.
struct Recorded {
    std::vector<GestureState> states;
    float sumX = 0, sumY = 0, product = 1, turned = 0;
    int ended() const { return static_cast<int>(std::count(states.begin(), states.end(), GestureState::Ended)); }
    bool executed() const {
        return std::count(states.begin(), states.end(), GestureState::Executing) > 0;
    }
};

// Attaches a new recognizer to the hub and records its updates in r, which is held by reference
// and must outlive the frames that are run. The casts let one callback serve each kind of gesture.
template <class G>
std::shared_ptr<G> watch(World& w, Recorded& r) {
    auto g = std::make_shared<G>();
    g->stateUpdated = [&r](GestureRecognizer& gr) {
        r.states.push_back(gr.state());
        // States are recorded whatever they are, but movement is summed only while executing.
        if (gr.state() != GestureState::Executing) return;
        if (auto* p = dynamic_cast<PanGestureRecognizer*>(&gr)) r.sumX += p->deltaX(), r.sumY += p->deltaY();
        if (auto* s = dynamic_cast<ScaleGestureRecognizer*>(&gr)) r.product *= s->scaleMultiplier();
        if (auto* t = dynamic_cast<RotateGestureRecognizer*>(&gr)) r.turned += t->rotationRadiansDelta();
    };
    w.hub.addGesture(g);
    return g;
}

// Two fingers about `c`, `radius` apart from it at `angle`, moved over frames.
void twoFingers(ScriptedInput& s, Vector2 c, float r0, float r1, float a0, float a1, int steps) {
    // A sign of 1 or -1 puts the fingers on opposite sides of c, so their midpoint stays put and
    // they lie 2 * r apart.
    auto at = [&](float r, float a, int sign) {
        return c + Vector2(std::cos(a), std::sin(a)) * (r * static_cast<float>(sign));
    };
    s.touchDown(0, at(r0, a0, 1)).touchDown(1, at(r0, a0, -1));
    // t ends at exactly 1: from radius 100 to 150 in 10 steps the fingers pass 105, 110 and so on
    // up to 150.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float r = r0 + (r1 - r0) * t, a = a0 + (a1 - a0) * t;
        s.nextFrame().touchMove(0, at(r, a, 1)).touchMove(1, at(r, a, -1));
    }
    // The fingers lift one frame after the last move, so that move is seen while both are still
    // down.
    s.nextFrame().touchUp(0).touchUp(1);
}

TEST(PanGesture, OneFingerDragReportsItsWholeMovementThenEnds) {
    World w;
    Recorded r;
    auto pan = watch<PanGestureRecognizer>(w, r);
    w.script.drag(0, {100, 100}, {150, 100}, 5);
    w.runAll();
    // The full 50 pixels must arrive: what the finger travels before the pan starts may not be
    // lost.
    EXPECT_FLOAT_EQ(r.sumX, 50.0f);
    EXPECT_FLOAT_EQ(r.sumY, 0.0f);
    ASSERT_FALSE(r.states.empty());
    EXPECT_EQ(r.states.front(), GestureState::Began);
    EXPECT_EQ(r.ended(), 1);
    EXPECT_EQ(pan->state(), GestureState::Possible);
}

TEST(PanGesture, MinimumTouchesKeepsOneFingerOut) {
    World w;
    Recorded r;
    auto pan = watch<PanGestureRecognizer>(w, r);
    // Set after the recognizer has joined the hub but before any frame runs, so it already holds
    // for the first touch.
    pan->minimumNumberOfTouchesToTrack = 2;
    w.script.drag(0, {100, 100}, {200, 100}, 5);
    w.runAll();
    EXPECT_FALSE(r.executed());
}

TEST(ScaleAndRotate, MeasureTheFingersSpreadAndTurn) {
    World w;
    Recorded s, t;
    auto scale = watch<ScaleGestureRecognizer>(w, s);
    auto rotate = watch<RotateGestureRecognizer>(w, t);
    // Both have to run on the same two fingers here, and recognizers run together only when they
    // are allowed to.
    scale->allowSimultaneousExecution(*rotate);
    twoFingers(w.script, {500, 500}, 100, 150, 0, std::numbers::pi_v<float> / 2, 10);
    w.runAll();
    // The steps multiply out to the whole change: 105/100 * 110/105 * ... * 150/145 = 1.5. The
    // turns likewise add up to a quarter circle.
    EXPECT_NEAR(s.product, 1.5f, 1e-3);
    EXPECT_NEAR(t.turned, std::numbers::pi_v<float> / 2, 1e-3);
    EXPECT_EQ(s.ended(), 1);
    EXPECT_EQ(t.ended(), 1);
}

TEST(Simultaneous, OnlyAllowedPairsRunTogether) {
    for (bool allowed : {false, true}) {
        World w;
        Recorded p, s;
        auto pan = watch<PanGestureRecognizer>(w, p);
        auto scale = watch<ScaleGestureRecognizer>(w, s);
        // The permission is given on one side only and has to work for the pair.
        if (allowed) pan->allowSimultaneousExecution(*scale);
        // The fingers travel together first (a pan), then spread.
        w.script.touchDown(0, {400, 500}).touchDown(1, {600, 500});
        // Both fingers move 10 pixels a frame and stay 200 apart, so the pan starts while the
        // scale has nothing to measure.
        for (int i = 1; i <= 5; ++i)
            w.script.nextFrame().touchMove(0, {400.0f + 10 * i, 500}).touchMove(1, {600.0f + 10 * i, 500});
        // The fingers now part from 200 to 300 pixels about a fixed midpoint. The pan began first,
        // so without permission the scale must stay out.
        for (int i = 1; i <= 5; ++i)
            w.script.nextFrame().touchMove(0, {450.0f - 10 * i, 500}).touchMove(1, {650.0f + 10 * i, 500});
        w.script.nextFrame().touchUp(0).touchUp(1);
        w.runAll();
        EXPECT_TRUE(p.executed());
        EXPECT_EQ(s.executed(), allowed) << "allowed " << allowed;
    }
}

TEST(SwipeGesture, EndsOnceForAQuickStrokeAndNotForASlowOne) {
    World w;
    Recorded r;
    auto swipe = watch<SwipeGestureRecognizer>(w, r);
    // About 300 pixels in 3 steps counts as a swipe; the later stroke covers 10 pixels in 30 steps
    // and must not.
    w.script.drag(0, {100, 100}, {400, 160}, 3);
    w.runAll();
    EXPECT_EQ(r.ended(), 1);
    EXPECT_GT(swipe->velocityX(), 0);
    EXPECT_NEAR(swipe->focus().x, 400, 1e-3);
    EXPECT_NEAR(swipe->startFocus().x, 100, 1e-3);
    // The end of the first stroke would otherwise be counted again.
    r.states.clear();
    w.script.nextFrame().drag(0, {100, 100}, {110, 100}, 30);
    w.runAll();
    EXPECT_EQ(r.ended(), 0);
}

// The handler does nothing: having a click handler at all is what makes the object count as a
// button by default.
struct Clickable : Component, PointerClickHandler {
    void onPointerClick(const PointerEvent&) override {}
};

// Yes keeps the touch from the gesture and No lets it through, even on a button. With NoAnswer the
// object decides: one with a click handler keeps the touch, any other leaves it to the gesture.
TEST(CaptureHook, DecidesPerTouchedObject) {
    struct Case {
        const char* name;
        bool button;
        CaptureAnswer answer;
        bool gestureSeesIt;
    } cases[] = {
        {"takes", false, CaptureAnswer::Yes, false},
        {"passes", true, CaptureAnswer::No, true},
        {"default button", true, CaptureAnswer::NoAnswer, false},
        {"default picture", false, CaptureAnswer::NoAnswer, true},
    };
    for (const auto& c : cases) {
        World w;
        Recorded r;
        auto pan = watch<PanGestureRecognizer>(w, r);
        GameObject& o = w.engine.createObject(c.name);
        if (c.button) o.addComponent<Clickable>();
        // The touches land on this object wherever they are, since objectsAt ignores the position.
        w.under = {&o};
        w.hub.captureGestureHandler = [&](GameObject&) { return c.answer; };
        w.script.drag(0, {100, 100}, {200, 100}, 5);
        w.runAll();
        EXPECT_EQ(r.executed(), c.gestureSeesIt) << c.name;
    }
}

// Hands out one prepared frame of raw events per poll and nothing once they run out.
struct Script final : InputSource {
    std::vector<std::vector<InputEvent>> frames;
    void poll(std::vector<InputEvent>& out) override {
        if (frames.empty()) return;
        out.insert(out.end(), frames.front().begin(), frames.front().end());
        frames.erase(frames.begin());
    }
};

// The first finger starts kSpan to the right of the press and follows the mouse; the second is its
// mirror image about the press point. A move by (50, 30) therefore puts the second at 500 - kSpan
// - 50 and 500 - 30 = 470.
TEST(MouseGestureEmulation, ModifierDragMakesTwoMirroredFingers) {
    Script inner;
    bool modifier = true;
    MouseGestureEmulation mouse(inner, [&] { return modifier; });
    InputEvent down;
    down.type = InputEvent::Type::MouseDown, down.position = {500, 500};
    InputEvent move;
    move.type = InputEvent::Type::MouseMove, move.position = {550, 530};
    InputEvent up;
    up.type = InputEvent::Type::MouseUp, up.position = {550, 530};
    inner.frames = {{down}, {move}, {up}};
    std::vector<InputEvent> out;
    mouse.poll(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputEvent::Type::TouchDown);
    EXPECT_EQ(out[0].position, Vector2(500 + MouseGestureEmulation::kSpan, 500));
    EXPECT_EQ(out[1].position, Vector2(500 - MouseGestureEmulation::kSpan, 500));
    // Emptied before each poll so that the size counts the events of that poll alone.
    out.clear();
    mouse.poll(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].position, Vector2(500 + MouseGestureEmulation::kSpan + 50, 530));
    EXPECT_EQ(out[1].position, Vector2(500 - MouseGestureEmulation::kSpan - 50, 470));
    out.clear();
    mouse.poll(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputEvent::Type::TouchUp);
}

TEST(MouseGestureEmulation, WithoutTheModifierTheMouseIsAMouseAndTheWheelPinches) {
    World w;
    Script inner;
    MouseGestureEmulation mouse(inner, [] { return false; });
    // From here on the input reads the emulated mouse and no longer w.script, so the test runs a
    // fixed number of frames instead of waiting for the script.
    w.input.setSource(&mouse);
    Recorded r;
    auto scale = watch<ScaleGestureRecognizer>(w, r);
    InputEvent wheel;
    wheel.type = InputEvent::Type::Scroll, wheel.position = {300, 300}, wheel.scroll = {0, 1};
    inner.frames = {{wheel}};
    // One wheel notch is played as a pinch over several frames, whose steps must multiply to
    // wheelStep; eight frames leave room for it to finish.
    w.run(8);
    EXPECT_NEAR(r.product, mouse.wheelStep, 1e-3);
    EXPECT_FLOAT_EQ(w.input.mouseScrollDelta().y, 0);  // the scroll itself passed in frame 1
}

}  // namespace
}  // namespace bc
