// The whole drawing road in one small picture: sprites (alpha, flip, sorting),
// a rotated and scaled textured quad in perspective, and an overlay canvas with
// a rounded panel image, a Spanish text and a button with its label.

#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace bc {
namespace {

using test::makeTexture;

// Squares are two texels wide: (0, 0) sums to 0 and takes b, (2, 0) sums to 1 and takes a.
std::shared_ptr<Texture> checker(int n, Color32 a, Color32 b) {
    return makeTexture(n, n, [=](int x, int y) { return ((x / 2 + y / 2) % 2) ? a : b; });
}

std::shared_ptr<Texture> disc(int n, Color32 c) {
    return makeTexture(n, n, [=](int x, int y) {
        float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
        // Distance from the centre, scaled so that 1 is the middle of an edge. Adding 0.5 to x and
        // y samples texel centres, which keeps the disc symmetric.
        float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
        Color32 out = c;
        // Alpha falls evenly towards the rim: for n = 32 it is 243 beside the centre and 7 at the
        // middle of an edge. The test for r >= 1 also keeps a negative value, as in the corners,
        // from being converted to an unsigned byte.
        out.a = static_cast<std::uint8_t>(r >= 1.0f ? 0 : (1.0f - r) * 255.0f);
        return out;
    });
}

// An "L": tells a flipped sprite from an unflipped one.
std::shared_ptr<Texture> ell(int n) {
    return makeTexture(n, n, [=](int x, int y) {
        // For n = 12 the ink is the first four columns and the first four rows.
        bool ink = x < n / 3 || y < n / 3;
        return ink ? Color32{250, 220, 40, 255} : Color32{0, 0, 0, 0};
    });
}

std::shared_ptr<Texture> gradient(int w, int h) {
    return makeTexture(
        w, h,
        [=](int x, int y) {
            // Dividing by w - 1 and h - 1 makes the last column and row reach exactly 255, so both
            // sizes must be at least 2.
            return Color32{static_cast<std::uint8_t>(x * 255 / (w - 1)),
                           static_cast<std::uint8_t>(y * 255 / (h - 1)), 160, 255};
        },
        true);
}

// The sprite covers its whole texture and has its pivot in the middle, so the position is its
// centre. Its world size is texels divided by ppu: 16 texels at 10 make 1.6 units. The returned
// reference lets the caller set a flip or tint.
SpriteRenderer& sprite(Engine& e, const char* name, std::shared_ptr<Texture> t, Vector3 at,
                       float ppu, int order = 0) {
    GameObject& o = e.createObject(name);
    o.transform().setPosition(at);
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite =
        Sprite::create(t, {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())},
                       {0.5f, 0.5f}, ppu);
    r.sortingOrder = order;
    return r;
}

// Runs as the loader of the "golden" scene. At z = 0 the 50 degree camera, 10 units away, sees
// about 9.3 units in height and, on a 160 x 240 screen, 6.2 in width. Moving or recolouring
// anything here changes the result, so the stored picture has to change with it.
void buildScene(Engine& e) {
    Camera& cam = test::addCamera(e, {0, 0, -10}, false);
    cam.backgroundColor = Color(0.10f, 0.12f, 0.22f);
    cam.fieldOfView = 50.0f;

    sprite(e, "checker", checker(16, {230, 230, 230, 255}, {40, 140, 200, 255}), {-2.2f, 3.2f, 0},
           10);
    // Two overlapping discs: the red one is further away but sorts on top.
    sprite(e, "red disc", disc(32, {230, 40, 40, 255}), {1.6f, 3.4f, 2}, 12, 1);
    sprite(e, "green disc", disc(32, {40, 220, 90, 255}), {2.4f, 3.0f, 0}, 12, 0);
    sprite(e, "ell", ell(12), {-2.4f, 0.9f, 0}, 8);
    sprite(e, "ell flipped", ell(12), {-0.8f, 0.9f, 0}, 8).flipX = true;
    auto& tinted =
        sprite(e, "tinted checker", checker(8, {255, 255, 255, 255}, {120, 120, 120, 255}),
               {2.3f, 0.9f, 0}, 5);
    tinted.color = Color(1.0f, 0.6f, 0.2f, 0.8f);

    GameObject& quad = createQuad(e, "photo quad");
    quad.transform().setPosition({0.6f, -1.6f, 0});
    // The turn about y puts one side of the quad further away than the other, so the texture has
    // to be mapped in perspective.
    quad.transform().setEulerAngles({0, 35, 20});
    // 3.2 x 2.0 has the same proportions as the 64 x 40 texture, so the gradient is not stretched.
    quad.transform().setLocalScale({3.2f, 2.0f, 1});
    auto& mat = quad.getComponent<MeshRenderer>()->material();
    mat->setShader(Shader::find("Diffuse"));
    mat->setMainTexture(gradient(64, 40));

    GameObject& canvasObject = createUiObject(e, "Canvas");
    canvasObject.addComponent<Canvas>();

    // A photo-like image in the top-right corner, kept at its aspect ratio.
    GameObject& icon = createUiObject(e, "Icono", &canvasObject);
    auto* ir = icon.getComponent<RectTransform>();
    // Anchors and pivot all at the top-right corner make the position an inset: 4 units in from
    // the right and from the top.
    ir->setAnchors({1, 1}, {1, 1});
    ir->setPivot({1, 1});
    ir->setSizeDelta({44, 44});
    ir->setAnchoredPosition({-4, -4});
    auto& iconImage = icon.addComponent<Image>();
    iconImage.sprite = Sprite::wholeTexture(gradient(48, 32));
    iconImage.preserveAspect = true;

    GameObject& panel = createUiObject(e, "Panel", &canvasObject);
    auto* pr = panel.getComponent<RectTransform>();
    pr->setAnchors({0, 0}, {1, 0});
    pr->setPivot({0.5f, 0});
    // The anchors span the parent's width, so -12 means 12 less than the parent, while 78 is the
    // plain height because both vertical anchors are equal.
    pr->setSizeDelta({-12, 78});
    pr->setAnchoredPosition({0, 6});
    auto& panelImage = panel.addComponent<Image>();
    panelImage.color = Color(1, 1, 1, 0.85f);
    panelImage.cornerRadius = 10;

    GameObject& label = createUiObject(e, "Pregunta", &panel);
    auto* lr = label.getComponent<RectTransform>();
    lr->setAnchors({0, 1}, {1, 1});
    lr->setPivot({0.5f, 1});
    // The text box hangs 4 below the panel's top and so covers heights 34 to 74 of its 78. The
    // button covers 6 to 32, which leaves the two apart.
    lr->setSizeDelta({-12, 40});
    lr->setAnchoredPosition({0, -4});
    auto& text = label.addComponent<Text>();
    text.text = "¿Bailamos? ¡Sí, en español con la cámara!";
    text.fontSize = 12;
    text.alignment = TextAnchor::UpperCenter;
    text.color = Color(0.1f, 0.1f, 0.3f, 1);

    GameObject& button = createUiObject(e, "Empezar", &panel);
    auto* br = button.getComponent<RectTransform>();
    br->setAnchors({0.5f, 0}, {0.5f, 0});
    br->setPivot({0.5f, 0});
    br->setSizeDelta({96, 26});
    br->setAnchoredPosition({0, 6});
    auto& bimg = button.addComponent<Image>();
    bimg.color = Color(0.95f, 0.45f, 0.15f, 1);
    // Half the button's height of 26, so its ends are full half circles.
    bimg.cornerRadius = 13;
    button.addComponent<Button>();
    GameObject& blabel = createUiObject(e, "Empezar label", &button);
    auto* blr = blabel.getComponent<RectTransform>();
    // Stretched anchors with no size difference give the label the button's own size, and the
    // alignment then centres the word on it.
    blr->setAnchors({0, 0}, {1, 1});
    blr->setSizeDelta({0, 0});
    auto& bt = blabel.addComponent<Text>();
    bt.text = "Empezar";
    bt.fontSize = 14;
    bt.fontStyle = FontStyle::Bold;
    bt.alignment = TextAnchor::MiddleCenter;
    bt.color = Color::white();
}

TEST(GoldenScene, SpritesQuadAndCanvasMatchTheStoredPicture) {
    test::RenderRig rig(160, 240);
    rig.engine.registerScene("golden", buildScene);
    // A scene that fails to load stops the test here, before an empty frame is compared.
    ASSERT_TRUE(rig.engine.loadSceneNow("golden"));
    // The frame has to run before the comparison, which reads what the renderer drew.
    rig.engine.runFrame();
    test::expectMatchesGolden(rig.renderer, "scene");
}

}  // namespace
}  // namespace bc
