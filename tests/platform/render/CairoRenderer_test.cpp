#include "platform/render/CairoRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Painter.h"
#include "platform/render/ScreenLayer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace bc {
namespace {

using test::RenderRig;
using test::solidTexture;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// A 100 x 100 screen under an orthographic camera of size 5 at z = -10:
// 10 pixels per world unit, world (0, 0) at pixel (50, 50).
struct OrthoRig : RenderRig {
    Camera& camera;
    // The base is constructed first, so its engine exists when the camera is added to it.
    OrthoRig() : RenderRig(100, 100), camera(test::addCamera(engine, {0, 0, -10}, true)) {}
};

// Adds a one-colour sprite, centred on `at` and `side` units wide. The 4 texels are spread over
// the side by the pixels per unit: side 2 gives 4 / 2 = 2 per unit, so 2 units or 20 screen
// pixels. The returned reference lets a test set order, colour or flip before the frame.
SpriteRenderer& square(Engine& e, const char* name, Color32 c, Vector3 at, float side = 2.0f) {
    GameObject& o = e.createObject(name);
    o.transform().setPosition(at);
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = Sprite::create(solidTexture(4, 4, c), {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f / side);
    return r;
}

// Allows a small difference per channel, as blending and sampling round.
bool near(Color32 a, Color32 b, int tolerance = 3) {
    return test::channelDiff(a, b) <= tolerance;
}

TEST(CairoRenderer, WorldRenderersDrawBySortingOrderThenFarToNear) {
    struct Case {
        const char* name;
        int orderA, orderB;
        float zA, zB;
        Color32 onTop;
    };
    const Case cases[] = {
        {"nearer wins at equal order", 0, 0, 0, 1, kRed},
        {"nearer wins either way round", 0, 0, 1, 0, kGreen},
        {"higher order wins although further", 1, 0, 5, 0, kRed},
        {"lower order loses although nearer", -1, 0, -5, 0, kGreen},
        {"same order and distance: the later one", 0, 0, 0, 0, kGreen},
    };
    // A covers columns 40 to 60 and B, half a unit to the right, 45 to 65. Column 52 lies in the
    // overlap and shows who is on top; 42 and 63 belong to one square alone and prove that both
    // were drawn. The camera looks from z = -10, so the smaller z is nearer.
    for (const Case& c : cases) {
        OrthoRig rig;
        square(rig.engine, "A", kRed, {0, 0, c.zA}).sortingOrder = c.orderA;
        square(rig.engine, "B", kGreen, {0.5f, 0, c.zB}).sortingOrder = c.orderB;
        rig.engine.runFrame();
        EXPECT_TRUE(near(rig.pixel(52, 50), c.onTop)) << c.name;
        EXPECT_TRUE(near(rig.pixel(42, 50), kRed)) << c.name << ": A's own part";
        EXPECT_TRUE(near(rig.pixel(63, 50), kGreen)) << c.name << ": B's own part";
    }
}

TEST(CairoRenderer, SpritesArePlacedByPivotAndPixelsPerUnitAndMirroredByFlip) {
    OrthoRig rig;
    GameObject& o = rig.engine.createObject("bar");
    auto& r = o.addComponent<SpriteRenderer>();
    // 20 x 10 texels at 10 per unit: 2 x 1 units, pivot at the bottom-left.
    auto tex = test::makeTexture(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    // With its pivot on the origin the bar covers columns 50 to 70 and rows 50 to 60, counted
    // upwards, red up to column 60 and blue after it.
    r.sprite = Sprite::create(tex, {0, 0, 20, 10}, {0, 0}, 10);
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(55, 55), kRed));
    EXPECT_TRUE(near(rig.pixel(65, 55), kBlue));
    EXPECT_TRUE(near(rig.pixel(45, 55), kBlack)) << "nothing left of the pivot";
    EXPECT_TRUE(near(rig.pixel(55, 62), kBlack)) << "one unit high";

    // The flip turns the bar about its pivot and not its middle, so it now covers columns 30 to
    // 50, with red still next to the pivot.
    r.flipX = true;
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(45, 55), kRed)) << "mirrored about the pivot";
    EXPECT_TRUE(near(rig.pixel(35, 55), kBlue));
    EXPECT_TRUE(near(rig.pixel(55, 55), kBlack));
}

TEST(CairoRenderer, CamerasDrawInDepthOrderInsideTheirViewports) {
    OrthoRig rig;
    rig.camera.backgroundColor = Color(1, 0, 0);
    GameObject& o = rig.engine.createObject("second");
    o.transform().setPosition({100, 0, -10});  // sees only what is near x = 100
    Camera& second = o.addComponent<Camera>();
    second.orthographic = true;
    second.depth = 1;
    // The right half of the screen, columns 50 to 100. Its centre is column 75, where the square
    // at x = 100 must appear, straight ahead of this camera.
    second.rect = {0.5f, 0, 0.5f, 1};
    second.backgroundColor = Color(0, 0, 1);
    square(rig.engine, "far away", kGreen, {100, 0, 0});
    square(rig.engine, "at the origin", kGreen, {0, 0, 0});

    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(10, 50), kRed));
    // Column 35 is left of the origin square's 40 to 60, so it shows the first camera's
    // background.
    EXPECT_TRUE(near(rig.pixel(50 - 15, 50), kRed));
    EXPECT_TRUE(near(rig.pixel(90, 90), kBlue)) << "the second camera clears its half";
    EXPECT_TRUE(near(rig.pixel(75, 50), kGreen))
        << "its own view of the far square, at its viewport's centre";
    EXPECT_TRUE(near(rig.pixel(52, 50), kBlue))
        << "the first camera's square is under the second viewport";

    // With only depth cleared, the colours already drawn stay: the part of the origin square
    // beyond column 50, hidden before, shows again.
    second.clearFlags = CameraClearFlags::Depth;
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(90, 90), kRed)) << "no clear: the first camera's picture stays";
    EXPECT_TRUE(near(rig.pixel(52, 50), kGreen));

    second.depth = -1;  // now it draws first and the first camera clears over it
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(75, 50), kRed));
}

TEST(CairoRenderer, QuadsShowTheirFrontOnlyAndSpritesBothFaces) {
    OrthoRig rig;
    GameObject& quad = createQuad(rig.engine, "quad");
    // The quad covers columns 20 to 40 and the sprite 60 to 80, so neither can hide the other's
    // result.
    quad.transform().setLocalScale({2, 2, 1});
    quad.transform().setPosition({-2, 0, 0});
    quad.getComponent<MeshRenderer>()->material()->setColor(Color(0, 1, 0));
    SpriteRenderer& sprite = square(rig.engine, "sprite", kRed, {2, 0, 0});

    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(30, 50), kGreen));
    EXPECT_TRUE(near(rig.pixel(70, 50), kRed));

    // Half a turn about the vertical axis through each object's own centre: the places on screen
    // stay the same and only the visible face changes.
    quad.transform().setEulerAngles({0, 180, 0});
    sprite.transform().setEulerAngles({0, 180, 0});
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(30, 50), kBlack)) << "a quad seen from behind is culled";
    EXPECT_TRUE(near(rig.pixel(70, 50), kRed)) << "a sprite is seen from behind";
}

TEST(CairoRenderer, TheShaderDecidesHowTextureAndColourCombine) {
    auto unsupported = Shader::create(
        "Custom/FaceMask", ShaderTraits{ShaderColoring::TextureTimesColor, false, false});
    struct Case {
        const char* name;
        std::shared_ptr<const Shader> shader;
        Color32 texel;  // {0,0,0,0} with hasTexture false: no texture
        bool hasTexture;
        Color color;
        Color32 expected;  // over a black background
    };
    // Expected values are texel times colour where the shader uses both, then blended over black:
    // 255 x 0.5 gives 128 for the tint, and red at alpha 128 gives 255 x 128 / 255 = 128. The
    // opaque cases keep 255 although the texel's alpha is 128.
    const Case cases[] = {
        {"diffuse tints the texture",
         Shader::find("Diffuse"),
         kRed,
         true,
         Color(0.5f, 1, 1),
         {128, 0, 0, 255}},
        {"diffuse is opaque: texture alpha ignored",
         Shader::find("Diffuse"),
         {255, 0, 0, 128},
         true,
         Color::white(),
         {255, 0, 0, 255}},
        {"a transparent shader blends by alpha",
         Shader::find("Unlit/Transparent"),
         {255, 0, 0, 128},
         true,
         Color::white(),
         {128, 0, 0, 255}},
        {"unlit texture ignores the colour",
         Shader::find("Unlit/Texture"),
         kRed,
         true,
         Color(0, 0, 1),
         {255, 0, 0, 255}},
        {"unlit colour ignores the texture", Shader::find("Unlit/Color"), kRed, true,
         Color(0, 1, 0), kGreen},
        {"no texture: the colour", Shader::find("Diffuse"), {}, false, Color(0, 0, 1), kBlue},
        {"unsupported shader shows magenta",
         unsupported,
         kRed,
         true,
         Color::white(),
         {255, 0, 255, 255}},
        {"no shader shows magenta", nullptr, kRed, true, Color::white(), {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        OrthoRig rig;
        GameObject& quad = createQuad(rig.engine, "quad");
        quad.transform().setLocalScale({4, 4, 1});
        auto material = std::make_shared<Material>(c.shader);
        // Without this call the material has no texture at all, which differs from having a
        // transparent one.
        if (c.hasTexture) material->setMainTexture(solidTexture(4, 4, c.texel));
        material->setColor(c.color);
        quad.getComponent<MeshRenderer>()->setSharedMaterial(material);
        rig.engine.runFrame();
        EXPECT_TRUE(near(rig.pixel(50, 50), c.expected, 4)) << c.name;
    }
}

TEST(CairoRenderer, TexturesDrawnMuchSmallerUseTheirMipLevels) {
    auto checkerboard = [](bool mipmaps) {
        return test::makeTexture(
            256, 256,
            [](int x, int y) {
                return (x + y) % 2 ? Color32{255, 255, 255, 255} : kBlack;
            },
            mipmaps);
    };
    // The same scene with and without mip levels: the second run proves that the pattern really
    // does alias at this size, so the first cannot pass by chance.
    for (bool mipmaps : {true, false}) {
        OrthoRig rig;
        GameObject& quad = createQuad(rig.engine, "quad");
        quad.transform().setLocalScale({3, 3, 1});  // 30 pixels: about an eighth of the texture
        quad.getComponent<MeshRenderer>()->material()->setMainTexture(checkerboard(mipmaps));
        rig.engine.runFrame();
        int worst = 0;
        // The quad covers 35 to 65 in both directions; staying 2 pixels inside keeps its blended
        // border out of the measure.
        for (int y = 37; y < 63; ++y) {
            for (int x = 37; x < 63; ++x)
                worst = std::max(worst, std::abs(rig.pixel(x, y).r - 128));
        }
        // Black and white texels average to about 128. One bad pixel breaks the even grey, while a
        // single one far from grey is enough to show aliasing.
        if (mipmaps) {
            EXPECT_LE(worst, 12) << "an even grey from the averaged level";
        } else {
            EXPECT_GE(worst, 60) << "without mip levels single texels come through";
        }
    }
}

TEST(CairoRenderer, FilterModeChoosesBilinearOrNearestSampling) {
    for (FilterMode mode : {FilterMode::Bilinear, FilterMode::Point}) {
        OrthoRig rig;
        auto tex = test::makeTexture(2, 1, [](int x, int) {
            return x == 0 ? kBlack : Color32{255, 255, 255, 255};
        });
        tex->filterMode = mode;
        GameObject& quad = createQuad(rig.engine, "quad");
        // Ten units fill the 100 pixels of width, so each of the two texels is 50 pixels wide.
        quad.transform().setLocalScale({10, 1, 1});
        quad.getComponent<MeshRenderer>()->material()->setMainTexture(tex);
        rig.engine.runFrame();
        if (mode == FilterMode::Bilinear) {
            // Texel centres land on pixels 25 and 75.
            EXPECT_LT(rig.pixel(20, 50).r, 10) << "up to a texel's centre its colour";
            // Pixel 37 has its centre at 37.5, a quarter of the way from 25 to 75: 255 x 0.25 is
            // about 64.
            EXPECT_NEAR(rig.pixel(37, 50).r, 64, 8) << "between texel centres the colours blend";
            EXPECT_NEAR(rig.pixel(50, 50).r, 128, 8);
            EXPECT_GT(rig.pixel(80, 50).r, 245);
        } else {
            // The texels meet at column 50, so nearest sampling must switch exactly between these
            // two pixels.
            EXPECT_EQ(rig.pixel(49, 50).r, 0);
            EXPECT_EQ(rig.pixel(50, 50).r, 255) << "a hard edge";
        }
    }
}

TEST(CairoRenderer, TheSpriteColourAlphaBlendsOverWhatIsBehind) {
    OrthoRig rig;
    rig.camera.backgroundColor = Color(0, 0, 1);
    // White texels take the sprite's colour unchanged. At alpha 0.5 half of the red and half of
    // the blue behind remain, 128 and 127.
    square(rig.engine, "glass", {255, 255, 255, 255}, {0, 0, 0}, 4).color = Color(1, 0, 0, 0.5f);
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(50, 50), {128, 0, 127, 255}, 3));
    EXPECT_EQ(rig.pixel(50, 50).a, 255) << "the screen stays opaque";
}

// Turned quads take the affine blitter; where a texel lands must agree with
// the camera's projection of the quad, whatever the turn.
TEST(CairoRenderer, TurnedSpritesShowEachTexelWhereTheCameraProjectsIt) {
    // Angles of both signs and one beyond 90 degrees, so a swapped axis or a wrong sign in the
    // turn cannot pass them all.
    for (float degrees : {30.0f, -50.0f, 135.0f}) {
        for (FilterMode filter : {FilterMode::Bilinear, FilterMode::Point}) {
            OrthoRig rig;
            // Left half red, right half blue; 40 x 40 texels at 10 a unit: 4 x 4 units.
            auto tex = test::makeTexture(40, 40, [](int x, int) { return x < 20 ? kRed : kBlue; });
            tex->filterMode = filter;
            GameObject& o = rig.engine.createObject("turned");
            o.transform().setEulerAngles({0, 0, degrees});
            auto& r = o.addComponent<SpriteRenderer>();
            r.sprite = Sprite::create(tex, {0, 0, 40, 40}, {0.5f, 0.5f}, 10);
            rig.engine.runFrame();
            // Gives the pixel under a point of the sprite's own space, through the object's
            // transform and the camera's projection. The expected place is thus computed apart
            // from the drawing code and needs no numbers per angle.
            auto at = [&](float lx, float ly) {
                Vector3 s =
                    rig.camera.worldToScreenPoint(o.transform().transformPoint({lx, ly, 0}));
                return rig.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
            };
            const std::string what =
                std::to_string(degrees) + (filter == FilterMode::Point ? " point" : " bilinear");
            // The sprite reaches 2 units from its centre and its colours meet at local x = 0. The
            // points at 1.8 are 2 pixels inside the edges and those at 2.4 are 4 pixels outside,
            // which leaves room for rounding and softened edges.
            EXPECT_TRUE(near(at(-1.0f, 0.8f), kRed)) << what;
            EXPECT_TRUE(near(at(1.0f, -0.8f), kBlue)) << what;
            EXPECT_TRUE(near(at(-1.8f, -1.8f), kRed)) << what << ": near a corner";
            EXPECT_TRUE(near(at(1.8f, 1.8f), kBlue)) << what;
            EXPECT_TRUE(near(at(2.4f, 0.0f), kBlack)) << what << ": just outside an edge";
            EXPECT_TRUE(near(at(-2.4f, 0.0f), kBlack)) << what;
        }
    }
}

TEST(CairoRenderer, TurnedSpritesBlendAndStayInsideTheViewport) {
    OrthoRig rig;
    rig.camera.backgroundColor = Color(0, 0, 1);
    rig.camera.rect = {0, 0, 0.5f, 1};  // the left half; the view keeps 10 pixels a unit
    GameObject& o = rig.engine.createObject("glass");
    // The viewport is 50 pixels wide with its centre at column 25, so x = 2.5 lands at 25 + 25 =
    // 50, on its edge. The 2-unit square turned by 45 degrees reaches about 14 pixels from there,
    // to both sides of the edge.
    o.transform().setPosition({2.5f, 0, 0});  // at the viewport's right edge
    o.transform().setEulerAngles({0, 0, 45});
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite =
        Sprite::create(solidTexture(8, 8, {255, 255, 255, 255}), {0, 0, 8, 8}, {0.5f, 0.5f}, 4);
    r.color = Color(1, 0, 0, 0.5f);
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(45, 50), {128, 0, 127, 255})) << "half red over the blue background";
    // Column 55 is inside the diamond, so only clipping keeps it black; no camera clears or draws
    // this half.
    EXPECT_TRUE(near(rig.pixel(55, 50), kBlack)) << "nothing past the viewport";
    EXPECT_TRUE(near(rig.pixel(45, 80), {0, 0, 255, 255})) << "outside the diamond";
}

// Stands in for a component that fails while the renderer asks it for its geometry.
class ThrowingRenderer : public Renderer {
  public:
    bool worldQuad(WorldQuad&) const override { throw std::runtime_error("broken mesh"); }
};

TEST(CairoRenderer, ARendererThatThrowsIsLoggedAndTheOthersStillDraw) {
    OrthoRig rig;
    // The broken object is created before the sound one, so the frame has to carry on past the
    // failure for the square to appear.
    rig.engine.createObject("broken").addComponent<ThrowingRenderer>();
    square(rig.engine, "fine", kRed, {0, 0, 0});
    rig.engine.runFrame();
    EXPECT_TRUE(near(rig.pixel(50, 50), kRed));
    EXPECT_TRUE(rig.engine.log().contains("broken mesh"));
}

TEST(CairoRenderer, NewSizeTakesEffectAtOnceAndTheCamerasFollow) {
    OrthoRig rig;
    square(rig.engine, "sq", kRed, {0, 0, 0});
    // The size, the frame buffer and the camera's aspect are checked before any frame runs: the
    // change must not wait for the next one.
    rig.renderer.setSize(200, 100);
    EXPECT_EQ(rig.renderer.width(), 200);
    EXPECT_EQ(rig.renderer.frame().width, 200);
    EXPECT_FLOAT_EQ(rig.camera.aspect(), 2.0f);
    rig.engine.runFrame();
    // Exactly one, from runFrame: the resize does not render by itself.
    EXPECT_EQ(rig.renderer.framesRendered(), 1u);
    EXPECT_TRUE(near(rig.pixel(100, 50), kRed)) << "the square at the new centre";
    // The square covers columns 90 to 110. Had the picture been stretched to the new width, it
    // would reach from 80 to 120 and column 115 would be red.
    EXPECT_TRUE(near(rig.pixel(115, 50), kBlack))
        << "still 10 pixels a unit vertically, so 2 units wide";
}

// A screen layer with a fill and a text of its own, over every camera.
class BoxLayer : public Component, public ScreenLayer {
  public:
    Color fill = Color::white();
    std::string text = "hola";
    float fontSize = 20;
    Camera* layerCamera() const override { return nullptr; }
    int layerOrder() const override { return 0; }
    void drawLayer(Painter& p) override {
        p.fillQuad({{70, 70}, {70, 90}, {90, 90}, {90, 70}}, QuadStyle{fill, true});
        TextStyle style;
        style.fontSize = fontSize;
        p.drawText(text, style, {{0, 0}, {0, 30}, {100, 30}, {100, 0}}, {100, 30});
    }
};

// The picture is painted again exactly when something in it changed; in
// between it stays as it was painted.
TEST(CairoRenderer, AFrameThatWouldPaintTheSamePictureIsNotPaintedAgain) {
    struct Change {
        const char* name;
        std::function<void(OrthoRig&, SpriteRenderer&, BoxLayer&)> make;
        int x, y;  // a pixel that shows it
        Color32 after;
    };
    const Change changes[] = {
        {"an object moved",
         [](OrthoRig&, SpriteRenderer& r, BoxLayer&) {
             r.gameObject().transform().setPosition({-3, 0, 0});
         },
         20, 50, kRed},
        {"a texture's pixels applied again",
         [](OrthoRig&, SpriteRenderer& r, BoxLayer&) {
             Texture& t = *r.sprite->texture();
             for (int y = 0; y < 4; ++y)
                 for (int x = 0; x < 4; ++x) t.setPixel(x, y, kBlue);
             t.apply();
         },
         50, 50, kBlue},
        {"a texture reinitialized, its upload dropped",
         [](OrthoRig&, SpriteRenderer& r, BoxLayer&) { r.sprite->texture()->reinitialize(4, 4); },
         50, 50, kBlack},
        {"a colour", [](OrthoRig&, SpriteRenderer&, BoxLayer& l) { l.fill = Color::green(); }, 80,
         80, kGreen},
        {"the background",
         [](OrthoRig& rig, SpriteRenderer&, BoxLayer&) {
             rig.camera.backgroundColor = Color::blue();
         },
         5, 50, kBlue},
        {"an object switched off",
         [](OrthoRig&, SpriteRenderer& r, BoxLayer&) { r.gameObject().setActive(false); }, 50, 50,
         kBlack},
        {"a layer switched off",
         [](OrthoRig&, SpriteRenderer&, BoxLayer& l) { l.gameObject().setActive(false); }, 80, 80,
         kBlack},
    };
    for (const Change& c : changes) {
        OrthoRig rig;
        SpriteRenderer& sprite = square(rig.engine, "sq", kRed, {0, 0, 0});
        BoxLayer& layer = rig.engine.createObject("box").addComponent<BoxLayer>();
        rig.engine.runFrame();
        const std::uint64_t painted = rig.renderer.pictureVersion();
        for (int i = 0; i < 3; ++i) rig.engine.runFrame();
        EXPECT_EQ(rig.renderer.pictureVersion(), painted) << c.name << ": nothing changed yet";
        EXPECT_EQ(rig.renderer.framesRendered(), 4u);
        EXPECT_TRUE(near(rig.pixel(50, 50), kRed)) << c.name << ": the picture kept";
        EXPECT_TRUE(near(rig.pixel(80, 80), {255, 255, 255, 255})) << c.name;

        c.make(rig, sprite, layer);
        rig.engine.runFrame();
        EXPECT_GT(rig.renderer.pictureVersion(), painted) << c.name;
        EXPECT_TRUE(near(rig.pixel(c.x, c.y), c.after)) << c.name;
    }
}

TEST(CairoRenderer, ATextChangeOrANewSizePaintsAgain) {
    OrthoRig rig;
    BoxLayer& layer = rig.engine.createObject("box").addComponent<BoxLayer>();
    auto ink = [&rig] {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x) n += rig.pixel(x, y).r > 0 ? 0 : 1;
        return n;
    };
    rig.camera.backgroundColor = Color::white();
    rig.engine.runFrame();
    const int hola = ink();
    std::uint64_t version = rig.renderer.pictureVersion();
    for (auto change :
         {+[](BoxLayer& l) { l.text = "hola, mundo"; }, +[](BoxLayer& l) { l.fontSize = 28; }}) {
        change(layer);
        rig.engine.runFrame();
        EXPECT_GT(rig.renderer.pictureVersion(), version);
        EXPECT_GT(ink(), hola);
        version = rig.renderer.pictureVersion();
    }
    rig.renderer.setSize(120, 100);
    EXPECT_GT(rig.renderer.pictureVersion(), version) << "the new picture is black";
    version = rig.renderer.pictureVersion();
    rig.engine.runFrame();
    EXPECT_GT(rig.renderer.pictureVersion(), version) << "and is painted at the next frame";
    EXPECT_TRUE(near(rig.pixel(80, 80), {255, 255, 255, 255}));
}

TEST(CairoRenderer, WithACamerasDrawnListenerEveryFrameIsPainted) {
    OrthoRig rig;
    square(rig.engine, "sq", kRed, {0, 0, 0});
    int told = 0;
    const std::uint64_t id = rig.renderer.addCamerasDrawnListener([&](const FrameView& f) {
        ++told;
        EXPECT_EQ(f.width, 100);
    });
    rig.engine.runFrame();
    const std::uint64_t first = rig.renderer.pictureVersion();
    rig.engine.runFrame();
    rig.engine.runFrame();
    EXPECT_EQ(told, 3);
    EXPECT_EQ(rig.renderer.pictureVersion(), first + 2);
    rig.renderer.removeCamerasDrawnListener(id);
    rig.engine.runFrame();  // painted once more: the listener's frames left no list to compare
    const std::uint64_t last = rig.renderer.pictureVersion();
    EXPECT_EQ(last, first + 3);
    rig.engine.runFrame();
    EXPECT_EQ(rig.renderer.pictureVersion(), last) << "without it, unchanged frames are skipped";
    EXPECT_TRUE(near(rig.pixel(50, 50), kRed));
}

}  // namespace
}  // namespace bc
