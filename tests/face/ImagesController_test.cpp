// The screenshot path: ResampleAndCrop's offsets and samples, the layout of
// the frame and its bands, and the save routine from the screen to the face
// material and "MainScene".

#include "face/ImagesController.h"

#include <gtest/gtest.h>

#include "platform/files/MemoryFileSystem.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "tests/face/FaceRig.h"

namespace bc {
namespace {

// Pixel (x, y) carries x in r (low byte) and g (high byte), y in b and a.
std::shared_ptr<Texture> coordenadas(int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    std::vector<Color32> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * w + x] = {static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(x >> 8),
                                                       static_cast<std::uint8_t>(y & 255), static_cast<std::uint8_t>(y >> 8)};
    t->setPixels(px);
    return t;
}

// Puts the two bytes together again: r 217 and g 5 are 217 + 5 * 256 = 1497. This holds for a
// sample on a whole pixel; a blend mixes the bytes separately, so between 255 and 256 the result
// would mean nothing.
int xOf(Color32 c) {
    return c.r + 256 * c.g;
}
int yOf(Color32 c) {
    return c.b + 256 * c.a;
}

TEST(ResampleAndCrop, CutsTheCentreOfAWideOrTallSource) {
    // The longer side loses the same amount at both ends: (1920 - 1080) / 2 = 420. A square source
    // loses nothing.
    struct Case {
        int w, h;
        int firstX, firstY;  // the source pixel output (0, 0) samples
    } cases[] = {{1920, 1080, 420, 0}, {1080, 1920, 0, 420}, {1000, 1000, 0, 0}};
    for (const auto& c : cases) {
        auto src = coordenadas(c.w, c.h);
        auto out = ImagesController::ResampleAndCrop(*src, 500, 500);
        ASSERT_EQ(out->width(), 500);
        ASSERT_EQ(out->height(), 500);
        EXPECT_EQ(out->format(), TextureFormat::RGBA32);
        EXPECT_TRUE(out->hasMipmaps());
        const Color32 first = *out->getPixel(0, 0);
        EXPECT_EQ(xOf(first), c.firstX) << c.w << "x" << c.h;
        EXPECT_EQ(yOf(first), c.firstY) << c.w << "x" << c.h;
    }
}

TEST(ResampleAndCrop, TheLastColumnOfA1920x1080CropSamplesNear1497Point8) {
    auto src = coordenadas(1920, 1080);
    auto out = ImagesController::ResampleAndCrop(*src, 500, 500);
    // 420 + 499 / (500 / 1080) = 1497.84: between 1497 (r 217) and 1498 (r 218).
    const Color32 last = *out->getPixel(499, 0);
    // 1497 and 1498 share the high byte 5, so blending leaves g alone and r alone carries the
    // fraction: 217.84 rounds to 218, where taking the nearest lower pixel would give 217.
    EXPECT_EQ(last.g, 5);
    EXPECT_EQ(last.r, 218);
}

TEST(ResampleAndCrop, WholePixelSamplesAreExactAndTheSourceIsLeftAlone) {
    auto src = coordenadas(1000, 1000);
    const auto before = src->getPixels();
    auto out = ImagesController::ResampleAndCrop(*src, 500, 500);
    // Going from 1000 to 500 makes the step exactly 2, so output 499 reads source 998 and no
    // neighbour is mixed in.
    for (auto [x, y] : {std::pair{0, 0}, {1, 3}, {250, 250}, {499, 499}}) {
        const Color32 c = *out->getPixel(x, y);
        EXPECT_EQ(xOf(c), 2 * x);
        EXPECT_EQ(yOf(c), 2 * y);
    }
    EXPECT_EQ(src->getPixels(), before);
}

struct PanelRig : test::FaceRig {
    ImagesController* panel = nullptr;
    Image *marco = nullptr, *top = nullptr, *down = nullptr;
    GameObject* marcoGO = nullptr;
    // Held by the rig as well as by the panel, so the test can still read the texture after
    // MainScene has replaced the scene.
    std::shared_ptr<Material> cara = Material::create("Standard");
    bool mainScene = false;
    // The default options leave rendering on, since the save test needs a drawn screen to take its
    // picture from.
    PanelRig() {
        // Registered before the panel's scene opens, as the save routine loads it by name; its
        // builder just notes that it was reached.
        host.registerScene("MainScene", [this](Engine&) { mainScene = true; });
        open([this](Engine& e, GameObject& canvas) {
            GameObject& p = createUiObject(e, "Panel", &canvas);
            p.getComponent<RectTransform>()->setSizeDelta({1080, 1920});
            auto make = [&](const char* name, Vector2 size) {
                GameObject& o = createUiObject(e, name, &p);
                o.getComponent<RectTransform>()->setSizeDelta(size);
                // Off centre on purpose, so that the frame being moved to (0, 0, 0) shows.
                o.transform().setLocalPosition({7, 9, 0});
                return &o.addComponent<Image>();
            };
            marco = make("MarcoCara", {600, 400});
            top = make("Top", {1080, 100});
            down = make("Down", {1080, 100});
            marcoGO = &marco->gameObject();
            panel = &p.addComponent<ImagesController>();
            // The references are set inside the scene builder, before `open` runs its frame,
            // because the layout works on these images and the tests read its result right after.
            panel->marcoCara = marco->handle<Image>();
            panel->Top = top->handle<Image>();
            panel->Down = down->handle<Image>();
            panel->faceMaterial = cara;
            panel->marcoCaraGO = marcoGO->handle();
        });
    }
};

TEST(ImagesController, SquaresTheFrameAndSizesTheBands) {
    PanelRig rig;
    // The width is kept and the height follows it: 600 x 400 becomes 600 x 600.
    EXPECT_EQ(rig.marco->rectTransform()->sizeDelta(), Vector2(600, 600));
    EXPECT_EQ(rig.marco->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(rig.panel->screenX, 1080);
    EXPECT_EQ(rig.panel->screenY, 1920);
    // Both bands get the full height the frame leaves over, 1920 - 600 = 1320, not half of it, and
    // the screen's width.
    EXPECT_EQ(rig.top->rectTransform()->sizeDelta(), Vector2(1080, 1320));
    EXPECT_EQ(rig.down->rectTransform()->sizeDelta(), Vector2(1080, 1320));
}

TEST(ImagesController, SavesTheScreenCropsItIntoTheFaceAndOpensMainScene) {
    PanelRig rig;
    // Pressed within a frame, as a button is.
    rig.engine().mainThread().post([&] { rig.panel->TakeScreenShot(); });
    rig.host.runFrames(1);
    // Read while the panel's scene still stands: the frames run next open MainScene, after which
    // marcoGO must not be used. The frame is hidden by now, and the picture has yet to be saved.
    EXPECT_FALSE(rig.marcoGO->activeSelf());
    rig.host.runFrames(2);
    const std::string url = rig.host.files().persistentDataPath() + "/photoName.png";
    EXPECT_TRUE(rig.host.files().exists(url));
    EXPECT_TRUE(rig.host.logContains("Screenshot (" + url + ") saved!"));
    ASSERT_TRUE(rig.cara->mainTexture());
    // The screen is 1080 x 1920, so the face gets a square as wide as its shorter side.
    EXPECT_EQ(rig.cara->mainTexture()->width(), 1080);
    EXPECT_EQ(rig.cara->mainTexture()->height(), 1080);
    EXPECT_TRUE(rig.mainScene);
}

}  // namespace
}  // namespace bc
