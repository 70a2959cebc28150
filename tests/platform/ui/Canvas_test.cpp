/*
 * Renders small scenes on a 100 x 100 target and reads pixels back to check what canvases draw and
 * in what order. Boxes are placed by their offset from the canvas centre, so a box at (-20, 0) of
 * size 40 covers x 10 to 50. Changes to objects show up only after another runFrame, which is why
 * each round of pixel checks follows one.
 */
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace bc {
namespace {

using test::RenderRig;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// A difference of up to 3 is let through, so slight rounding in rendering does not fail a test.
bool near(Color32 a, Color32 b) {
    return test::channelDiff(a, b) <= 3;
}

Image& box(Engine& e, const char* name, GameObject& parent, Vector2 at, Vector2 size, Color color) {
    Image& i = test::uiRect(e, name, parent, at, size).addComponent<Image>();
    i.color = color;
    return i;
}

TEST(Canvas, CameraCanvasesDrawOverTheirCamerasWorldAndOverlaysOverEverything) {
    RenderRig rig(100, 100);
    Camera& cam = test::addCamera(rig.engine, {0, 0, -10}, true);
    GameObject& s = rig.engine.createObject("world sprite");
    auto& sprite = s.addComponent<SpriteRenderer>();
    sprite.sprite = Sprite::create(test::solidTexture(8, 8, kRed), {0, 0, 8, 8}, {0.5f, 0.5f},
                                   1);  // most of the view

    Canvas& camCanvas = test::makeCanvas(rig.engine, "camera canvas");
    camCanvas.renderMode = RenderMode::ScreenSpaceCamera;
    camCanvas.setWorldCamera(&cam);
    box(rig.engine, "green", camCanvas.gameObject(), {-20, 0}, {40, 40}, Color::green());
    Canvas& overlay = test::makeCanvas(rig.engine, "overlay");
    overlay.sortingOrder = -5;  // order only counts among overlays
    box(rig.engine, "blue", overlay.gameObject(), {20, 0}, {40, 40}, Color::blue());

    // The green box covers x 10 to 50 and y 30 to 70, so (25, 50) is inside it, while (15, 85)
    // lies above both boxes and shows the world sprite.
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(15, 85), kRed)) << "the world";
    EXPECT_TRUE(near(rig.pixel(25, 50), kGreen)) << "the camera canvas over the world";
    EXPECT_TRUE(near(rig.pixel(50, 50), kBlue)) << "the overlay over the camera canvas";

    // The canvas still points at this camera, and that is enough to keep it from drawing. The
    // world sprite goes as well, which leaves the pixel black.
    cam.setEnabled(false);
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(25, 50), kBlack)) << "no camera drawing: its canvas is not drawn";
    EXPECT_TRUE(near(rig.pixel(70, 50), kBlue));
    // Having no camera differs from having a disabled one: the render mode is still
    // ScreenSpaceCamera, but the canvas now draws straight to the screen.
    camCanvas.setWorldCamera(nullptr);
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(25, 50), kGreen)) << "with no camera at all it is an overlay";
}

TEST(Canvas, HierarchyOrderPaintsChildrenOverParentsAndLaterSiblingsOverEarlier) {
    RenderRig rig(100, 100);
    GameObject& c = test::makeCanvas(rig.engine).gameObject();
    // The parent covers x 10 to 90, the child 30 to 70 and the sibling 70 to 90, so the three
    // pixels read below fall on one box each.
    Image& parent = box(rig.engine, "parent", c, {0, 0}, {80, 80}, Color::red());
    box(rig.engine, "child", parent.gameObject(), {0, 0}, {40, 40}, Color::green());
    box(rig.engine, "sibling", c, {30, 0}, {20, 20}, Color::blue());
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(15, 50), kRed));
    EXPECT_TRUE(near(rig.pixel(45, 50), kGreen));
    EXPECT_TRUE(near(rig.pixel(80, 50), kBlue))
        << "the later sibling covers the parent's child too";

    // Only the parent is switched off; the sibling hangs on the canvas itself and has to stay.
    parent.gameObject().setActive(false);
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(15, 50), kBlack)) << "a hidden panel takes its children with it";
    EXPECT_TRUE(near(rig.pixel(45, 50), kBlack));
    EXPECT_TRUE(near(rig.pixel(80, 50), kBlue));
}

TEST(Canvas, ImagesFitTheirSpriteTintAndRoundTheirCorners) {
    RenderRig rig(100, 100);
    GameObject& c = test::makeCanvas(rig.engine).gameObject();
    auto tex = test::solidTexture(20, 10, kWhite);
    Image& wide = box(rig.engine, "wide photo", c, {0, 0}, {60, 60}, Color::white());
    wide.sprite = Sprite::wholeTexture(tex);
    // The 20 x 10 sprite is fitted into 60 x 60 as 60 x 30, so it covers y 35 to 65. That puts row
    // 63 inside and row 67 outside.
    wide.preserveAspect = true;
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(50, 50), kWhite));
    EXPECT_TRUE(near(rig.pixel(50, 63), kWhite));
    EXPECT_TRUE(near(rig.pixel(50, 67), kBlack)) << "a 2:1 sprite in a square rectangle: 30 high";
    EXPECT_TRUE(near(rig.pixel(22, 50), kWhite)) << "and the full width";

    wide.preserveAspect = false;
    wide.color = Color(0, 0, 1);
    // The rectangle starts at 20, so this corner's arc is centred on (35, 35). Pixel (21, 21) is
    // about 20 away, beyond the radius of 15, and (28, 28) is about 10 away, inside it.
    wide.cornerRadius = 15;
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(50, 78), kBlue)) << "stretched over the rectangle, tinted";
    EXPECT_TRUE(near(rig.pixel(21, 21), kBlack)) << "the corner is rounded off";
    EXPECT_TRUE(near(rig.pixel(28, 28), kBlue));
}

TEST(Canvas, DisabledTextsAndTransparentColoursDrawNothing) {
    RenderRig rig(100, 100);
    GameObject& c = test::makeCanvas(rig.engine).gameObject();
    Text& text = test::uiRect(rig.engine, "toast", c, {0, 0}, {100, 100}).addComponent<Text>();
    text.text = "Guardado";
    text.fontSize = 30;
    text.color = Color::white();
    text.alignment = TextAnchor::MiddleCenter;
    // Draws a new frame on each call, so it reflects changes made just before. Red alone is enough
    // to count, since the text is white on black.
    auto ink = [&] {
        rig.engine.runFrame();
        int n = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) n += rig.pixel(x, y).r > 100;
        }
        return n;
    };
    EXPECT_GT(ink(), 50);
    text.setEnabled(false);
    EXPECT_EQ(ink(), 0);
    // Enabled again first, so that the zero alpha is the only reason left for an empty frame.
    text.setEnabled(true);
    text.color = Color(1, 1, 1, 0);
    EXPECT_EQ(ink(), 0);
}

}  // namespace
}  // namespace bc
