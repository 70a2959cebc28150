/*
 * Checks UI rectangle layout by building a small canvas in a headless engine, setting anchors,
 * pivot, size and position, and comparing the resulting corners with figures worked out by hand.
 * No test runs a frame, so each value has to be right as soon as it is read after a setter, a
 * screen resize or a direct move of the transform. Coordinates start at the bottom left with y
 * upwards, and lie on a 400 x 300 screen unless a test resizes it. The later tests carry the same
 * corners through camera canvases and through a scaler that changes the size of a canvas unit.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/render/MemoryScreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace bc {
namespace {

// An engine with a memory screen and one canvas. The engine is given a pointer to the screen
// member, so resizing rig.screen later changes the layout the canvas reports.
struct Rig {
    Engine engine;
    MemoryScreen screen{400, 300};
    Canvas* canvas;
    Rig() {
        engine.services().set<Screen>(&screen);
        canvas = &createUiObject(engine, "Canvas").addComponent<Canvas>();
    }
    // With no parent given, the object goes directly under the canvas, so its anchors are
    // fractions of the whole canvas.
    RectTransform& child(const char* name, GameObject* parent = nullptr) {
        return *createUiObject(engine, name, parent ? parent : &canvas->gameObject())
                    .getComponent<RectTransform>();
    }
};

// Compares x and y only, dropping z, to within a thousandth of a unit. The checks are non-fatal,
// so one failure still lets the remaining corners be reported.
void expectCorners(const RectTransform::Corners& got, const std::array<Vector2, 4>& want,
                   const char* what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(approximately(Vector2(got[i]), want[i], 1e-3f))
            << what << " corner " << i << ": (" << got[i].x << ", " << got[i].y << ") want ("
            << want[i].x << ", " << want[i].y << ")";
    }
}

// The size is the anchor span plus sizeDelta, and the pivot sits at the anchored position measured
// from the anchor reference point.
TEST(RectTransform, SizeAndPlaceFollowAnchorsPivotAndSizeDelta) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;           // own space, relative to the pivot
        Vector2 bottomLeft;  // world corner, on a 400 x 300 overlay canvas
    };
    // For the insets row, the anchors span 400 x 300, so the size is 400 - 20 by 300 - 40, or 380
    // x 260. The pivot is at the centre (200, 150), which puts the bottom left at (200 - 190, 150
    // - 130) = (10, 20). For the top-right row, the pivot is at (400 - 10, 300 - 10) = (390, 290),
    // and taking off 80 x 30 gives (310, 260).
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {-50, -25, 100, 50},
         {150, 125}},
        {"stretched full screen",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -150, 400, 300},
         {0, 0}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {-190, -130, 380, 260},
         {10, 20}},
        {"pinned to the top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {80, 30},
         {-10, -10},
         {-80, -30, 80, 30},
         {310, 260}},
        {"bottom strip, pivot at its bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {-12, 74},
         {0, 6},
         {-194, 0, 388, 74},
         {6, 6}},
    };
    for (const Case& c : cases) {
        // A new rig for each row keeps one row's objects out of the next.
        Rig rig;
        RectTransform& r = rig.child(c.name);
        r.setAnchors(c.anchorMin, c.anchorMax);
        r.setPivot(c.pivot);
        r.setSizeDelta(c.sizeDelta);
        r.setAnchoredPosition(c.anchored);
        EXPECT_EQ(r.rect(), c.rect) << c.name;
        EXPECT_TRUE(approximately(Vector2(r.worldCorners()[0]), c.bottomLeft, 1e-3f)) << c.name;
        // Reading the anchored position back after the corners shows that working out the layout
        // did not disturb it.
        EXPECT_TRUE(approximately(r.anchoredPosition(), c.anchored, 1e-4f)) << c.name;
    }
}

// The order matters to callers that index corners: 0 is the bottom left and 2 the top right, as
// other tests here rely on.
TEST(RectTransform, CornersRunBottomLeftTopLeftTopRightBottomRight) {
    Rig rig;
    RectTransform& r = rig.child("box");
    r.setSizeDelta({100, 50});
    expectCorners(r.localCorners(),
                  {Vector2(-50, -25), Vector2(-50, 25), Vector2(50, 25), Vector2(50, -25)},
                  "local");
    // The corner (-50, -25) is scaled to (-100, -25), turned to (25, -100), then moved to the
    // canvas centre (200, 150), giving (225, 50). Index 0 still names the rectangle's own bottom
    // left, although on screen it is now at the lower right.
    r.transform().setLocalEulerAngles({0, 0, 90});
    r.transform().setLocalScale({2, 1, 1});
    // Scaled along its own x, then turned a quarter about z: x runs up the screen.
    expectCorners(r.worldCorners(),
                  {Vector2(225, 50), Vector2(175, 50), Vector2(175, 250), Vector2(225, 250)},
                  "world");
}

TEST(RectTransform, ANewChildSitsAtAnchoredPositionZero) {
    Rig rig;
    RectTransform& parent = rig.child("button");
    // With the pivot on the bottom edge, the parent's origin is not its centre. The label's own
    // pivot is central, so it must be placed 13 units above that origin for its anchored position
    // to read zero.
    parent.setPivot({0.5f, 0});
    parent.setSizeDelta({96, 26});
    RectTransform& label = rig.child("label", &parent.gameObject());
    label.setAnchors({0, 0}, {1, 1});
    label.setSizeDelta({0, 0});
    EXPECT_EQ(label.anchoredPosition(), Vector2::zero());
    // The label covers the button exactly.
    auto a = label.worldCorners(), b = parent.worldCorners();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(approximately(a[i], b[i], 1e-3f)) << i;
}

TEST(RectTransform, TheAnchoredPositionStaysWhenTheScreenChangesAndAMoveOverridesIt) {
    Rig rig;
    RectTransform& r = rig.child("corner button");
    r.setAnchors({1, 1}, {1, 1});
    r.setPivot({1, 1});
    r.setSizeDelta({40, 20});
    r.setAnchoredPosition({-10, -10});
    // Corner 2 is the top right, which is also the pivot here, so it lies at (400 - 10, 300 - 10).
    EXPECT_TRUE(approximately(Vector2(r.worldCorners()[2]), {390, 290}, 1e-3f));

    rig.screen.resize(300, 500);  // turned to portrait
    EXPECT_TRUE(approximately(Vector2(r.worldCorners()[2]), {290, 490}, 1e-3f))
        << "still 10 in from the corner";
    EXPECT_TRUE(approximately(r.anchoredPosition(), {-10, -10}, 1e-4f));

    // Moving the Transform itself is a new position: the anchored position follows it.
    r.transform().setPosition({100, 100, 0});
    // The anchor is now the corner (300, 500), so a pivot at (100, 100) is (-200, -400) away from
    // it.
    EXPECT_TRUE(approximately(r.anchoredPosition(), {-200, -400}, 1e-3f));
    // The offset is kept rather than the world position: (400 - 200, 300 - 400) = (200, -100),
    // even though that is below the screen.
    rig.screen.resize(400, 300);
    EXPECT_TRUE(approximately(Vector2(r.worldCorners()[2]), {200, -100}, 1e-3f))
        << "and is kept through the next resize";
}

TEST(RectTransform, OffsetsAndSizeAlongAnAxis) {
    Rig rig;
    RectTransform& r = rig.child("panel");
    r.setAnchors({0, 0}, {1, 1});
    // Offsets are measured from the anchor corners to the rectangle's corners, so insets are
    // positive at the minimum and negative at the maximum: the right edge is 400 - 30 = 370 and
    // the top is 300 - 40 = 260.
    r.setOffsetMin({10, 20});
    r.setOffsetMax({-30, -40});
    expectCorners(r.worldCorners(),
                  {Vector2(10, 20), Vector2(10, 260), Vector2(370, 260), Vector2(370, 20)},
                  "insets");
    EXPECT_TRUE(approximately(r.offsetMin(), {10, 20}, 1e-4f));
    r.setSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    EXPECT_FLOAT_EQ(r.rect().width, 100);
    // The anchors still span 400 across, so a width of 100 needs a sizeDelta of 100 - 400 = -300.
    EXPECT_FLOAT_EQ(r.sizeDelta().x, -300);
}

// The frame's corners on screen are the same whether its canvas is an overlay
// or is drawn by an orthographic or a perspective camera filling the screen.
TEST(RectTransform, ScreenCornersAreScreenPixelsForBothCanvasKinds) {
    struct Case {
        const char* name;
        bool camera;
        bool ortho;
    };
    const Case cases[] = {{"overlay", false, false},
                          {"orthographic camera", true, true},
                          {"perspective camera", true, false}};
    for (const Case& c : cases) {
        Rig rig;
        if (c.camera) {
            // The camera is moved off the origin and turned, so a result that merely passed world
            // coordinates through could not match the expected pixels.
            Camera& cam = test::addCamera(rig.engine, {3, -2, -20}, c.ortho, 7);
            cam.transform().setEulerAngles({10, 20, 0});
            rig.canvas->renderMode = RenderMode::ScreenSpaceCamera;
            rig.canvas->setWorldCamera(&cam);
            rig.canvas->planeDistance = 12;
        }
        RectTransform& frame = rig.child("frame");
        // The centre is at (200 + 30, 150 - 20) = (230, 130). Half of 120.5 is 60.25, so the left
        // edge falls at 169.75, which would expose rounding to whole pixels.
        frame.setSizeDelta({120.5f, 80});
        frame.setAnchoredPosition({30, -20});
        auto corners = frame.getScreenCorners();
        expectCorners(corners,
                      {Vector2(169.75f, 90), Vector2(169.75f, 170), Vector2(290.25f, 170),
                       Vector2(290.25f, 90)},
                      c.name);
        if (c.camera) {
            // The canvas's own world corners are not screen pixels here.
            EXPECT_FALSE(approximately(Vector2(frame.worldCorners()[0]), {169.75f, 90}, 1.0f))
                << c.name;
        }
    }
}

TEST(RectTransform, ScreenCornersThroughAGivenOverlayCanvasAreTheWorldCorners) {
    Rig rig;
    Camera& cam = test::addCamera(rig.engine, {0, 0, -10}, true);
    rig.canvas->renderMode = RenderMode::ScreenSpaceCamera;
    rig.canvas->setWorldCamera(&cam);
    RectTransform& frame = rig.child("frame");
    Canvas& overlay = createUiObject(rig.engine, "Overlay").addComponent<Canvas>();
    auto world = frame.worldCorners();
    // The canvas passed in decides the conversion, not the one the frame belongs to. An overlay
    // applies no camera projection, so the corners come back exactly, z included.
    auto viaOverlay = frame.getScreenCorners(&overlay);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(viaOverlay[i], world[i]);
}

TEST(CanvasScaler, ScalesTheCanvasToItsReferenceResolution) {
    struct Case {
        const char* name;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;  // for a 540 x 1200 screen against 1080 x 1920
    };
    using M = CanvasScaler::ScreenMatchMode;
    // The width ratio is 540 / 1080 = 0.5 and the height ratio 1200 / 1920 = 0.625. Halfway in log
    // space is their geometric mean, the square root of 0.3125. Expand takes the smaller ratio and
    // shrink the larger.
    const Case cases[] = {
        {"match width", M::MatchWidthOrHeight, 0, 0.5f},
        {"match height", M::MatchWidthOrHeight, 1, 0.625f},
        {"half way, in log space", M::MatchWidthOrHeight, 0.5f, 0.5590170f},
        {"expand", M::Expand, 0, 0.5f},
        {"shrink", M::Shrink, 0, 0.625f},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.screen.resize(540, 1200);
        auto& scaler = rig.canvas->gameObject().addComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(rig.canvas->scaleFactor(), c.scale, 1e-5f) << c.name;
        RectTransform& full = rig.child("full");
        full.setAnchors({0, 0}, {1, 1});
        full.setSizeDelta({0, 0});
        // A full-width rectangle is 1080 units wide at scale 0.5 but 864 at 0.625, while its
        // screen corner stays at (540, 1200) either way.
        EXPECT_NEAR(full.rect().width, 540 / c.scale, 1e-2f) << c.name << ": canvas units";
        EXPECT_TRUE(approximately(Vector2(full.getScreenCorners()[2]), {540, 1200}, 1e-2f))
            << c.name;
    }
}

}  // namespace
}  // namespace bc
