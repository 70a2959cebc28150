// The face snapshot: its size from the frame's width, the lower rows of a
// tall frame, the guide lines left out, the face material handed to the
// holder, the "Foto" images, the stored entry, the skin-tone estimate; and the
// holder itself.

#include "face/imgToMaterial.h"

#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "stage/MaterialMaster.h"
#include "tests/face/FaceRig.h"

namespace bc {
namespace {

// Checks the snapshot against a scene made so that mistakes show up in the pixels. SnapshotRig
// puts a vertical gradient behind everything, paints the guide lines in this magenta, and wires
// the snapshot object to the frame, the face renderer and the canvas. A test picks the frame's
// size, calls capture(), then looks at the texture, the holder's material, the tagged images and
// the stored entry. The tone functions are called directly, and the last test covers the holder
// across a scene change.
constexpr Color kMagenta{1, 0, 1, 1};

struct SnapshotRig : test::FaceRig {
    imgToMaterial* snap = nullptr;
    GameObject* lineas = nullptr;
    GameObject* lineas2 = nullptr;
    Renderer* cara = nullptr;
    std::vector<Image*> fotos;
    explicit SnapshotRig(Vector2 frame, int tagged = 0) {
        // The builder captures the constructor's arguments by reference, so it has to run before
        // the constructor returns.
        open([&, this](Engine& e, GameObject& canvas) {
            // A vertical gradient behind everything, so rows tell apart.
            auto grad = std::make_shared<Texture>(1, 256);
            // Red equals the row number. Stretched over a screen 1920 high, each step covers 7.5
            // rows, so a shift of 200 rows changes red by about 27.
            for (int y = 0; y < 256; ++y) grad->setPixel(0, y, {static_cast<std::uint8_t>(y), 40, 200, 255});
            grad->apply();
            GameObject& fondo = createUiObject(e, "Fondo", &canvas);
            auto& rt = *fondo.getComponent<RectTransform>();
            // Anchors at opposite corners with no extra size make the background fill the canvas.
            rt.setAnchors({0, 0}, {1, 1});
            rt.setSizeDelta({0, 0});
            fondo.addComponent<Image>().sprite = Sprite::wholeTexture(grad);
            GameObject& holder = createQuad(e, "MaterialMaster");
            // This quad and the next only carry materials; with their renderers off they can't
            // draw into the picture.
            holder.getComponent<Renderer>()->setEnabled(false);
            holder.addComponent<MaterialMaster>();
            GameObject& caraObj = createQuad(e, "CaraMaterial");
            cara = caraObj.getComponent<Renderer>();
            cara->setEnabled(false);
            lineas = &createUiObject(e, "LineasAjuste", &canvas);
            lineas->getComponent<RectTransform>()->setSizeDelta(frame);
            lineas->transform().setPosition({500, 900, 0});
            // A child of the first guide object, so it disappears with its parent. It lies across
            // the frame, where a snapshot that kept the lines would pick it up.
            GameObject& borde = createUiObject(e, "Borde", lineas);
            borde.getComponent<RectTransform>()->setSizeDelta({frame.x, 6});
            borde.addComponent<Image>().color = kMagenta;
            lineas2 = &createUiObject(e, "LineasAjuste2", &canvas);
            lineas2->transform().setPosition({500, 900, 0});
            lineas2->addComponent<Image>().color = kMagenta;
            for (int i = 0; i < tagged; ++i) {
                GameObject& f = createUiObject(e, "Foto" + std::to_string(i), &canvas);
                f.setTag("Foto");
                f.transform().setPosition({100.0f + i, 100, 0});
                f.getComponent<RectTransform>()->setSizeDelta({1, 1});
                fotos.push_back(&f.addComponent<Image>());
            }
            // Carries the tag but no Image, so the code that fills the tagged objects has to cope
            // with one that can't take a sprite.
            if (tagged) e.createObject("FotoSinImagen").setTag("Foto");
            GameObject& o = e.createObject("Captura", &canvas);
            snap = &o.addComponent<imgToMaterial>();
            snap->caraMaterial = cara->handle<Renderer>();
            snap->lineasAjuste = lineas->handle();
            snap->lineasAjuste2 = lineas2->handle();
            snap->canvas = canvas.getComponent<Canvas>()->handle<Canvas>();
        });
        host.runFrames(1);
    }
    // Two frames let the snapshot finish and the guide lines come back before a test looks.
    void capture() {
        snap->TakeScreenshot();
        host.runFrames(2);
    }
};

// The gradient has green 40 and blue 200, so it can't pass these thresholds; only the guide lines
// can.
bool hasMagenta(const Texture& t) {
    for (const Color32& c : t.getPixels())
        if (c.r > 240 && c.g < 20 && c.b > 240) return true;
    return false;
}

TEST(imgToMaterial, ASnapshotOfAFrame500Point7WideIs500SquareAndBecomesTheFace) {
    SnapshotRig rig({500.7f, 500.7f});
    // The holder already has a material before the capture, so the checks below show that the
    // captured face takes its place.
    MaterialMaster::instance->getMaterial();
    rig.capture();
    auto snap = rig.snap->snapshotTexture;
    ASSERT_TRUE(snap);
    // The fraction is dropped, not rounded: 500.7 gives 500, not 501.
    EXPECT_EQ(snap->width(), 500);
    EXPECT_EQ(snap->height(), 500);
    EXPECT_EQ(snap->format(), TextureFormat::RGB24);
    EXPECT_TRUE(snap->hasMipmaps());
    EXPECT_TRUE(snap->isReadable());
    EXPECT_FALSE(hasMagenta(*snap)) << "the guide lines are left out";
    EXPECT_TRUE(rig.host.logContains("SCALED WIDTH: 500"));
    EXPECT_TRUE(rig.host.logContains("UNSCALED WIDTH: 500"));
    EXPECT_TRUE(rig.host.logContains("1080 1920"));
    auto face = MaterialMaster::instance->getMaterial();
    // The same material object, not an equal copy, so a later change to one is seen through the
    // other.
    EXPECT_EQ(face, rig.cara->material());
    EXPECT_EQ(face->mainTexture(), snap);
    EXPECT_EQ(rig.prefs().flushedInt("materialCaraInicializada1"), 1);
    // A successful snapshot switches its own object off; the frame without width further down
    // leaves it on.
    EXPECT_FALSE(rig.snap->gameObject().activeSelf());
    EXPECT_TRUE(rig.lineas->activeSelf());
    EXPECT_TRUE(rig.lineas2->activeSelf());
}

TEST(imgToMaterial, ATallFrameGivesItsLowerRows) {
    SnapshotRig rig({400, 600});
    const Rect r = rig.snap->rectanguloCanvas();
    EXPECT_FLOAT_EQ(r.width, 400);
    EXPECT_FLOAT_EQ(r.height, 600);
    rig.lineas->setActive(false);
    rig.lineas2->setActive(false);
    rig.host.runFrames(1);
    // What the screen shows in the frame's lower and upper 400 rows.
    Texture lower(400, 400, TextureFormat::RGB24), upper(400, 400, TextureFormat::RGB24);
    // Rows count from the bottom, so the lower square starts at r.y and the upper one 600 - 400 =
    // 200 rows above it.
    rig.host.screen().readPixels(lower, {r.x, r.y, 400, 400}, 0, 0);
    rig.host.screen().readPixels(upper, {r.x, r.y + 200, 400, 400}, 0, 0);
    rig.lineas->setActive(true);
    rig.lineas2->setActive(true);
    rig.capture();
    ASSERT_TRUE(rig.snap->snapshotTexture);
    EXPECT_EQ(rig.snap->snapshotTexture->width(), 400);
    EXPECT_EQ(rig.snap->snapshotTexture->getPixels(), lower.getPixels());
    // If the two squares looked alike, the match with the lower one would prove nothing about
    // which rows were taken.
    EXPECT_NE(rig.snap->snapshotTexture->getPixels(), upper.getPixels());
}

TEST(imgToMaterial, EveryFotoImageShowsTheSameSnapshot) {
    SnapshotRig rig({300, 300}, 3);
    rig.capture();
    ASSERT_EQ(rig.fotos.size(), 3u);
    auto sprite = rig.fotos[0]->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), rig.snap->snapshotTexture);
    EXPECT_EQ(sprite->rect().width, 300);
    EXPECT_EQ(sprite->pivot(), Vector2(0.5f, 0.5f));
    // One sprite object is shared by the images instead of one being made for each.
    for (Image* f : rig.fotos) EXPECT_EQ(f->sprite, sprite);
}

TEST(imgToMaterial, AFrameWithNoWidthTakesNothingAndGivesTheLinesBack) {
    // A width of 0.5 is cut to 0, which leaves no square to read.
    SnapshotRig rig({0.5f, 300});
    rig.capture();
    EXPECT_FALSE(rig.snap->snapshotTexture);
    EXPECT_TRUE(rig.lineas->activeSelf());
    EXPECT_TRUE(rig.snap->gameObject().activeSelf());
    EXPECT_FALSE(rig.prefs().has("materialCaraInicializada1"));
}

// On equal distances the first entry found has to stay, so a later one may replace it only when
// strictly closer. An empty list also gives 0, which a caller can't tell from a match at index 0.
TEST(imgToMaterial, ClosestToPrefersTheLowerIndexOnTies) {
    const std::vector<float> tonos(imgToMaterial::kTonos.begin(), imgToMaterial::kTonos.end());
    struct Case {
        float s;
        int index;
    } cases[] = {{3.0f, 0}, {0.0f, 6}, {2.0f, 1}, {1.8f, 3}, {2.3f, 0}, {1.1f, 6}, {1.6f, 3}};
    for (const auto& c : cases) EXPECT_EQ(imgToMaterial::ClosestTo(tonos, c.s), c.index) << c.s;
    EXPECT_EQ(imgToMaterial::ClosestTo({}, 1.0f), 0);
}

TEST(imgToMaterial, TheSkinToneComesFromSixSamplesAndPicksItsMask) {
    SnapshotRig rig({100, 100});
    struct Case {
        Color32 colour;
        int index;
    } cases[] = {{{255, 255, 255, 255}, 0}, {{0, 0, 0, 255}, 6}, {{200, 150, 100, 255}, 3}};
    for (const auto& c : cases) {
        Texture t(500, 500, TextureFormat::RGB24);
        // Green everywhere else exposes a sample taken from the wrong place: one stray among six
        // whites would pull their mean red from 255 to about 214.
        std::vector<Color32> px(500 * 500, Color32{10, 200, 10, 255});  // not sampled
        // Two rows of three points, stored row by row: (200, 316) is entry 316 * 500 + 200 =
        // 158200. The points are fixed for a 500 by 500 picture.
        for (auto [x, y] : {std::pair{200, 316}, {250, 316}, {278, 316}, {177, 189}, {311, 189}, {250, 189}})
            px[static_cast<std::size_t>(y) * 500 + x] = c.colour;
        t.setPixels(px);
        auto mask = rig.snap->colorToTexture(t);
        ASSERT_TRUE(mask) << c.index;
        EXPECT_NEAR(rig.snap->colorCara.r, c.colour.r / 255.0f, 1e-5);
        // The log keeps the lines of earlier cases, so the expected indices have to differ from
        // case to case for this to prove anything.
        EXPECT_TRUE(rig.host.logContains(" es: " + std::to_string(c.index)));
    }
}

TEST(MaterialMaster, ALaterHolderRemovesItselfAndTheFirstKeepsItsMaterial) {
    test::FaceRig rig;
    std::shared_ptr<Material> first;
    rig.open([&](Engine& e, GameObject&) {
        GameObject& h = createQuad(e, "Holder1");
        h.addComponent<MaterialMaster>();
        first = h.getComponent<Renderer>()->sharedMaterial();
    });
    rig.host.registerScene("segunda", [](Engine& e) {
        createQuad(e, "Holder2").addComponent<MaterialMaster>();
    });
    rig.host.loadScene("segunda");
    // Gives the second holder time to remove itself. The first has outlived the scene it was made
    // in.
    rig.host.runFrames(2);
    EXPECT_FALSE(rig.host.find("Holder2"));
    ASSERT_TRUE(rig.host.find("Holder1"));
    EXPECT_EQ(MaterialMaster::instance->getMaterial(), first);
}

}  // namespace
}  // namespace bc
