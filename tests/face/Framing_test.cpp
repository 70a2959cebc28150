// The three framing components: UIZoom's band, clamps, wheel and turns;
// PinchZoomImgSelector's limits, snap-back and pinned drag; MoverRotarEscalar's
// pan speeds, pinch, turn, swipe push and pass-through names.

#include <gtest/gtest.h>

#include <cmath>

#include "face/MoverRotarEscalar.h"
#include "face/PinchZoomImgSelector.h"
#include "face/UIZoom.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "tests/face/FaceRig.h"

namespace bc {
namespace {

// ---- UIZoom ----------------------------------------------------------------

struct ZoomRig : test::FaceRig {
    UIZoom* zoom = nullptr;
    GameObject* giro = nullptr;
    // The screen lies on its side here, 1920 x 1080, so the heights in the band test are parts of
    // 1080.
    ZoomRig() : FaceRig(test::faceOptions(1920, 1080, false)) {
        open([this](Engine& e, GameObject& canvas) {
            GameObject& foto = createUiObject(e, "Foto", &canvas);
            // Set before UIZoom is added, because the wheel takes the starting scale as its floor
            // and its ceiling is a multiple of it: with 2 here the wheel test expects 2 and 20.
            foto.transform().setLocalScale({2, 2, 2});
            zoom = &foto.addComponent<UIZoom>();
            giro = &e.createObject("Giro");
            zoom->imgrotacion = giro->handle();
        });
    }
    Vector3 scale() const { return zoom->transform().localScale(); }
    // Finger 0 rests at height y; finger 1 moves `closer` pixels toward it.
    void pinch(float y, float closer) {
        auto& s = host.scriptedInput();
        // Both fingers land in the same frame, 300 pixels apart, and the move waits for the next,
        // so the component sees a gap of 300 and then one of 300 - closer. A negative `closer`
        // spreads the fingers instead.
        s.touchDown(0, {500, y}).touchDown(1, {800, y});
        s.nextFrame().touchMove(1, {800 - closer, y});
        s.nextFrame().touchUp(0).touchUp(1);
        // The script fills three frames (down, move, up); the fourth is to spare, so both fingers
        // are up before a test reads the scale or pinches again.
        host.runFrames(4);
    }
};

TEST(UIZoom, PinchesOnlyInsideTheBandOfTheScreen) {
    // The heights stand on both sides of each edge. 216 is 0.2 and 945 is 0.875 of the 1080
    // pixels, and neither edge belongs to the band: the pinch works from 217 to 944.
    struct Case {
        float y;
        bool zooms;
    } cases[] = {{216, false}, {217, true}, {944, true}, {945, false}};
    for (const auto& c : cases) {
        ZoomRig rig;
        rig.pinch(c.y, 10);
        // Closing by 10 pixels: 1.0 clamped to 0.04 off every side.
        EXPECT_FLOAT_EQ(rig.scale().x, c.zooms ? 1.96f : 2.0f) << c.y;
        EXPECT_FLOAT_EQ(rig.scale().z, c.zooms ? 1.96f : 2.0f) << c.y;
    }
}

TEST(UIZoom, PinchScaleStaysWithinHalfAndFive) {
    ZoomRig rig;
    // Two axes near opposite limits show that each is clamped by itself. Closing takes 0.04 off
    // both: x would reach 0.47 and is held at 0.5, while y goes freely to 4.95.
    rig.zoom->transform().setLocalScale({0.51f, 4.99f, 1});
    rig.pinch(500, 10);
    EXPECT_FLOAT_EQ(rig.scale().x, 0.5f);
    EXPECT_FLOAT_EQ(rig.scale().y, 4.95f);
    // The closing pinch changed both axes, so they are put back before spreading. Now 0.04 is
    // added: x goes freely to 0.55 and y, which would reach 5.03, stops at 5.
    rig.zoom->transform().setLocalScale({0.51f, 4.99f, 1});
    rig.pinch(500, -10);
    EXPECT_FLOAT_EQ(rig.scale().x, 0.55f);
    EXPECT_FLOAT_EQ(rig.scale().y, 5.0f);
}

TEST(UIZoom, TheWheelStaysBetweenTheStartingScaleAndMaxZoomTimesIt) {
    ZoomRig rig;
    PointerEvent e;
    e.scrollDelta = {0, -3};
    rig.zoom->onScroll(e);
    // The photo is already at its starting scale, so scrolling down has nowhere to go; one step up
    // then gives 2.1, and a huge one stops at 20, ten times the start.
    EXPECT_EQ(rig.scale(), Vector3(2, 2, 2));
    e.scrollDelta = {0, 1};
    rig.zoom->onScroll(e);
    EXPECT_FLOAT_EQ(rig.scale().x, 2.1f);
    e.scrollDelta = {0, 10000};
    rig.zoom->onScroll(e);
    EXPECT_EQ(rig.scale(), Vector3(20, 20, 20));
}

TEST(UIZoom, FourQuarterTurnsComeBackAndResetClearsAll) {
    ZoomRig rig;
    const float expected[] = {270, 180, 90, 0};
    for (float a : expected) {
        rig.zoom->RotateImage();
        // Both sides are folded into 0 to 360, so the test accepts -90 as well as 270, and a full
        // turn counted as -360 as well as 0.
        EXPECT_NEAR(std::fmod(rig.zoom->rotationActual + 360.0f, 360.0f), std::fmod(a + 360.0f, 360.0f), 0.01f);
    }
    // A fifth turn makes 270 the angle the component holds. The transform is then set to 0 behind
    // its back, and RotationChangeCheck has to bring the held angle back.
    rig.zoom->RotateImage();
    rig.zoom->transform().setLocalEulerAngles({0, 0, 0});
    rig.zoom->RotationChangeCheck();
    EXPECT_NEAR(rig.zoom->transform().localEulerAngles().z, 270, 0.01f);
    rig.zoom->RestRotation();
    // The reset goes to scale 1, not to the starting scale of 2 that the wheel uses as its floor.
    EXPECT_EQ(rig.scale(), Vector3(1, 1, 1));
    EXPECT_EQ(rig.zoom->rotationActual, 0);
}

TEST(UIZoom, OneHeldFingerDragsTheTurningObject) {
    ZoomRig rig;
    rig.host.scriptedInput().drag(0, {100, 100}, {300, 400}, 2);
    rig.host.runFrames(3);
    // Giro has no parent, so its world position can be compared with the finger's last pixel
    // directly; z stays 0.
    EXPECT_EQ(rig.giro->transform().position(), Vector3(300, 400, 0));
}

// ---- PinchZoomImgSelector ----------------------------------------------------

struct PinchRig : test::FaceRig {
    PinchZoomImgSelector* pinch = nullptr;
    GameObject* foto = nullptr;
    PinchRig() : FaceRig(test::faceOptions(1080, 1920, false)) {
        // prevPos is static and outlives a rig, so what an earlier test left there must be cleared
        // before the scene creates the next component.
        PinchZoomImgSelector::prevPos = {0, 0, 0};
        open([this](Engine& e, GameObject& canvas) {
            foto = &e.createObject("Foto", &canvas);
            pinch = &foto->addComponent<PinchZoomImgSelector>();
        });
        host.runFrames(1);
    }
    // The object the component puts above the photo. The zoom is read from this object's scale and
    // the drag from the photo's own position, so tests set the two separately. It exists only once
    // the component has run.
    Transform& pivot() { return pinch->parentObject->transform(); }
    void spread(float by) {
        auto& s = host.scriptedInput();
        s.touchDown(0, {400, 900}).touchDown(1, {600, 900});
        // Both fingers move, so the gap changes by twice `by`: 20 takes it from 200 to 240. They
        // are left down on purpose, since lifting one below scale one snaps the pivot back to 1
        // and the lower limit could not be read.
        s.nextFrame().touchMove(0, {400 - by, 900}).touchMove(1, {600 + by, 900});
        host.runFrames(2);
    }
};

TEST(PinchZoomImgSelector, MakesItsPivotAndKeepsThePhotoInPlace) {
    PinchRig rig;
    ASSERT_TRUE(rig.pinch->parentObject);
    EXPECT_EQ(rig.pinch->parentObject->name(), "ParentObject");
    EXPECT_EQ(rig.foto->transform().parent(), &rig.pivot());
    EXPECT_EQ(rig.pinch->ScreenSize, Vector2(1080, 1920));
}

TEST(PinchZoomImgSelector, ZoomStopsAtItsLimits) {
    // The last case, far from both limits, shows that this spread moves the scale by 0.1. The
    // others start at a limit or 0.05 from it, so they would run past 20 or 0.3 if the scale were
    // not held there.
    struct Case {
        float from, spread, to;
    } cases[] = {{19.95f, 20, 20}, {20, 20, 20}, {0.35f, -20, 0.3f}, {0.3f, -20, 0.3f}, {1, 20, 1.1f}};
    for (const auto& c : cases) {
        PinchRig rig;
        rig.pivot().setLocalScale({c.from, c.from, 1});
        rig.spread(c.spread);
        EXPECT_FLOAT_EQ(rig.pivot().localScale().x, c.to) << c.from << " by " << c.spread;
    }
}

TEST(PinchZoomImgSelector, LiftingAFingerBelowScaleOneSnapsBack) {
    PinchRig rig;
    rig.pivot().setLocalScale({0.8f, 0.8f, 1});
    // Moved away from its original place so that the return can be seen. This is a world position,
    // so it is set after the pivot's scale; scaling the parent later would move the photo again.
    rig.foto->transform().setPosition({50, 60, 0});
    rig.host.scriptedInput().touchDown(0, {400, 900}).touchDown(1, {600, 900});
    rig.host.scriptedInput().nextFrame().touchUp(1);
    rig.host.runFrames(3);
    EXPECT_EQ(rig.pivot().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(rig.foto->transform().position(), rig.pinch->originalPos);
}

TEST(PinchZoomImgSelector, LiftingAFingerAtScaleTwoOnlyPullsThePhotoBackInside) {
    PinchRig rig;
    rig.pivot().setLocalScale({2, 2, 1});
    rig.foto->transform().setPosition({5000, -5000, 0});
    rig.host.scriptedInput().touchDown(0, {400, 900}).touchDown(1, {600, 900});
    rig.host.scriptedInput().nextFrame().touchUp(1);
    rig.host.runFrames(3);
    EXPECT_EQ(rig.pivot().localScale(), Vector3(2, 2, 1));
    // Above scale one the position is pulled in without touching the zoom: 5000 comes back to one
    // screen width, 1080, and -5000 to one screen height, -1920.
    EXPECT_FLOAT_EQ(rig.foto->transform().position().x, 1080);
    EXPECT_FLOAT_EQ(rig.foto->transform().position().y, -1920);
}

TEST(PinchZoomImgSelector, AOneFingerDragAtScaleOnePinsThePhoto) {
    PinchRig rig;
    rig.foto->transform().setPosition({30, 40, 0});
    rig.host.scriptedInput().drag(0, {500, 500}, {700, 650}, 4);
    rig.host.runFrames(6);
    // At scale one the photo has no room to move, so neither the drag of 200 by 150 pixels nor the
    // starting offset of (30, 40) survives.
    EXPECT_FLOAT_EQ(rig.foto->transform().position().x, 0);
    EXPECT_FLOAT_EQ(rig.foto->transform().position().y, 0);
}

// ---- MoverRotarEscalar -------------------------------------------------------

struct MoverRig : test::FaceRig {
    MoverRotarEscalar* mover = nullptr;
    GameObject* foto = nullptr;
    MoverRig() : FaceRig(test::faceOptions(1080, 1920, false)) {
        open([this](Engine& e, GameObject& canvas) {
            GameObject& cam = e.createObject("Main Camera");
            cam.setTag("MainCamera");
            Camera& c = cam.addComponent<Camera>();
            c.orthographic = true;
            // Half the screen's 1920 pixels. With the camera centred on (540, 960) the view runs
            // from 0 to 1080 and from 0 to 1920, so a world unit is a pixel and touch positions
            // can be compared with world positions as they are.
            c.orthographicSize = 960;
            cam.transform().setPosition({540, 960, -10});
            foto = &createUiObject(e, "Foto", &canvas);
            mover = &canvas.addComponent<MoverRotarEscalar>();
            mover->Imagen = foto->handle();
        });
        host.runFrames(1);
    }
};

TEST(MoverRotarEscalar, PansAtFullSpeedWithOneFingerAndAt1Over25WithTwo) {
    {
        MoverRig rig;
        const float x0 = rig.foto->transform().position().x;
        rig.host.scriptedInput().drag(0, {300, 300}, {350, 300}, 5);
        rig.host.runFrames(8);
        EXPECT_NEAR(rig.foto->transform().position().x - x0, 50, 1e-3);
    }
    {
        MoverRig rig;
        const float x0 = rig.foto->transform().position().x;
        auto& s = rig.host.scriptedInput();
        s.touchDown(0, {300, 300}).touchDown(1, {500, 300});
        // Both fingers go the same way by 10 pixels a frame, so the gap stays 200 and nothing is
        // scaled or turned. The 50 pixels in all become 50 / 25 = 2.
        for (int i = 1; i <= 5; ++i) s.nextFrame().touchMove(0, {300.0f + 10 * i, 300}).touchMove(1, {500.0f + 10 * i, 300});
        s.nextFrame().touchUp(0).touchUp(1);
        rig.host.runFrames(9);
        EXPECT_NEAR(rig.foto->transform().position().x - x0, 2, 1e-3);
    }
}

TEST(MoverRotarEscalar, TwoFingersScaleAndTurnThePhoto) {
    MoverRig rig;
    auto& s = rig.host.scriptedInput();
    const Vector2 c(540, 960);
    s.touchDown(0, c + Vector2(-100, 0)).touchDown(1, c + Vector2(100, 0));
    for (int i = 1; i <= 10; ++i) {
        // The fingers stay opposite each other around c, so their midpoint does not pan the photo.
        // The angle grows to 45 degrees and the radius from 100 to 150, which gives a scale of 150
        // / 100 = 1.5.
        const float a = 3.14159265f / 4 * i / 10, r = 100 + 50.0f * i / 10;
        const Vector2 v(std::cos(a) * r, std::sin(a) * r);
        s.nextFrame().touchMove(0, c - v).touchMove(1, c + v);
    }
    s.nextFrame().touchUp(0).touchUp(1);
    rig.host.runFrames(14);
    EXPECT_NEAR(rig.foto->transform().localScale().x, 1.5f, 1e-3);
    EXPECT_NEAR(rig.foto->transform().localEulerAngles().z, 45, 0.05);
}

TEST(MoverRotarEscalar, ASwipePushesTheBodiesItCrosses) {
    MoverRig rig;
    GameObject& ball = rig.engine().createObject("Pelota");
    // Switched off while it is put together, so that the body and its collider come up with the
    // position and radius already set.
    ball.setActive(false);
    ball.transform().setPosition({400, 500, 0});
    ball.addComponent<Rigidbody2D>();
    ball.addComponent<CircleCollider2D>().radius = 20;
    ball.setActive(true);
    // The swipe passes 5 units above the ball's centre, well within its radius of 20.
    rig.host.scriptedInput().drag(0, {100, 505}, {700, 505}, 3);
    rig.host.runFrames(6);
    // A swipe is kept as two points, its start and its end, so one swipe makes two entries.
    ASSERT_EQ(rig.mover->swipeLines.size(), 2u);
    EXPECT_NEAR(rig.mover->swipeLines[0].x, 100, 1e-2);
    EXPECT_NEAR(rig.mover->swipeLines[1].x, 700, 1e-2);
    EXPECT_GT(ball.getComponent<Rigidbody2D>()->velocity().x, 0);
    // Two more swipes keep only the last two.
    rig.host.scriptedInput().nextFrame().drag(0, {100, 1500}, {700, 1500}, 3);
    rig.host.scriptedInput().nextFrame().drag(0, {100, 1600}, {700, 1600}, 3);
    rig.host.runFrames(14);
    ASSERT_EQ(rig.mover->swipeLines.size(), 4u);
    // Four entries are two swipes, and the oldest is now the one at 1500: the swipe at 505 was
    // dropped from the front.
    EXPECT_NEAR(rig.mover->swipeLines[0].y, 1500, 1e-2);
}

TEST(MoverRotarEscalar, NamesDecideWhoTakesATouch) {
    Engine engine;
    // What counts is how the name begins: NoPass takes the touch and PassThrough lets it by, even
    // with NoPass later in the name. A NoPass further in, as in xNoPass, gives no answer.
    struct Case {
        const char* name;
        CaptureAnswer answer;
    } cases[] = {{"NoPassBoton", CaptureAnswer::Yes},
                 {"PassThroughFondo", CaptureAnswer::No},
                 {"PassThroughNoPass", CaptureAnswer::No},
                 {"Foto", CaptureAnswer::NoAnswer},
                 {"xNoPass", CaptureAnswer::NoAnswer}};
    for (const auto& c : cases)
        EXPECT_EQ(MoverRotarEscalar::CaptureGestureHandler(engine.createObject(c.name)), c.answer) << c.name;
}

}  // namespace
}  // namespace bc
