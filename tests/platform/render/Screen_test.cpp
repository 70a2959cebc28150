/*
 * Checks copying from the screen into textures and byte buffers, including clipping, refusals and
 * timing. Most tests use a MemoryScreen with known pixels, so a copied texel shows which screen
 * pixel it came from. The last test uses a real renderer and a component that copies the screen
 * from a coroutine at the end of a frame. Screen and texture coordinates both start at the bottom
 * left, while the raw bytes from readRgba start with the top row.
 */
#include "platform/render/Screen.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/MemoryScreen.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace bc {
namespace {

// Each screen pixel encodes its own position: r = x, g = y.
MemoryScreen numberedScreen(int w, int h) {
    MemoryScreen s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A byte per coordinate keeps positions distinct only up to 256 pixels each way.
            s.setPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
        }
    }
    return s;
}

// Its blue and alpha differ from the 7 and 255 of every numbered pixel, so an untouched texel
// cannot be mistaken for a copied one.
constexpr Color32 kUntouched{1, 2, 3, 4};

struct CopyCase {
    const char* name;
    // In screen pixels from the bottom left; it may be fractional or reach outside the screen.
    Rect source;
    int destX, destY;
    int texW, texH;
    // The first and last texel written (texture coordinates) and the screen pixel each holds.
    int firstX, firstY, firstSx, firstSy;
    int lastX, lastY, lastSx, lastSy;
    // Whether the copy must log that the source leaves the screen. Clipping against the texture
    // alone is silent.
    bool warns;
};

// Clipping keeps the remaining pixels in place and does not shift them. With a source starting at
// x = -5 and 10 wide, texels 0 to 4 have no screen pixel, and texel 5 holds screen column 0. With
// an offset of 15 in a texture 20 wide, only 5 of the 10 columns fit.
const CopyCase kCopies[] = {
    {"whole rectangle at the origin",
     {10, 20, 30, 40},
     0,
     0,
     30,
     40,
     0,
     0,
     10,
     20,
     29,
     39,
     39,
     59,
     false},
    {"fractions are cut off: 50.7 wide copies 50",
     {3.9f, 4.2f, 50.7f, 50.7f},
     0,
     0,
     50,
     50,
     0,
     0,
     3,
     4,
     49,
     49,
     52,
     53,
     false},
    {"taller than the texture: its lower rows",
     {5, 5, 40, 60},
     0,
     0,
     40,
     40,
     0,
     0,
     5,
     5,
     39,
     39,
     44,
     44,
     false},
    {"at an offset in the texture", {0, 0, 10, 10}, 5, 6, 20, 20, 5, 6, 0, 0, 14, 15, 9, 9, false},
    {"offset so only part fits", {0, 0, 10, 10}, 15, 15, 20, 20, 15, 15, 0, 0, 19, 19, 4, 4, false},
    {"reaching past the screen: the part inside",
     {90, 50, 20, 10},
     0,
     0,
     20,
     10,
     0,
     0,
     90,
     50,
     9,
     9,
     99,
     59,
     true},
    {"starting left of the screen", {-5, 0, 10, 10}, 0, 0, 10, 10, 5, 0, 0, 0, 9, 9, 4, 9, true},
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadPixels : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ReadPixels, CopiesThePartThatFitsAndLeavesTheRest) {
    const CopyCase& c = GetParam();
    // Must be alive during the copy, since the warning is looked up in its log.
    Engine engine;
    MemoryScreen screen = numberedScreen(100, 80);
    Texture tex(c.texW, c.texH, TextureFormat::RGBA32, false);
    std::vector<Color32> before(static_cast<std::size_t>(c.texW * c.texH), kUntouched);
    tex.setPixels(before);

    ASSERT_TRUE(screen.readPixels(tex, c.source, c.destX, c.destY));
    EXPECT_EQ(*tex.getPixel(c.firstX, c.firstY),
              (Color32{static_cast<std::uint8_t>(c.firstSx), static_cast<std::uint8_t>(c.firstSy),
                       7, 255}));
    EXPECT_EQ(*tex.getPixel(c.lastX, c.lastY),
              (Color32{static_cast<std::uint8_t>(c.lastSx), static_cast<std::uint8_t>(c.lastSy), 7,
                       255}));
    // Texels outside the copied block keep what they had.
    int written = 0, kept = 0;
    // Counting the marker colour catches stray writes anywhere, not just at the two corners. In
    // the offset case that fits only in part, 5 x 5 = 25 texels are written and 375 kept.
    for (const Color32& p : tex.getPixels()) (p == kUntouched ? kept : written)++;
    int w = c.lastX - c.firstX + 1, h = c.lastY - c.firstY + 1;
    EXPECT_EQ(written, w * h);
    EXPECT_EQ(kept, c.texW * c.texH - w * h);
    EXPECT_EQ(engine.log().contains("reaches outside"), c.warns);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadPixels, ::testing::ValuesIn(kCopies), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
});

TEST(Screen, ReadPixelsRefusesWhatItCannotDo) {
    Engine engine;
    MemoryScreen screen = numberedScreen(10, 10);
    // The final false makes the texture unreadable, which is the reason for the refusal.
    Texture locked(4, 4, TextureFormat::RGBA32, false, false);
    EXPECT_FALSE(screen.readPixels(locked, {0, 0, 4, 4}, 0, 0));
    EXPECT_TRUE(engine.log().contains("not readable"));

    Texture tex(4, 4, TextureFormat::RGBA32, false);
    EXPECT_FALSE(screen.readPixels(tex, {0, 0, 0, 4}, 0, 0)) << "empty source";
    EXPECT_FALSE(screen.readPixels(tex, {20, 20, 4, 4}, 0, 0)) << "wholly off the screen";
    // Columns run from 0 to 3, so a destination of 4 is already past the edge.
    EXPECT_FALSE(screen.readPixels(tex, {0, 0, 4, 4}, 4, 0)) << "nothing fits the texture";
}

TEST(Screen, RgbTexturesGetOpaquePixelsAndWholeFramesComeRowsFromTheTop) {
    MemoryScreen screen(3, 2);
    screen.fill({0, 0, 0, 255});
    screen.setPixel(0, 0, {200, 100, 50, 128});  // bottom-left, half transparent
    screen.setPixel(2, 1, {10, 20, 30, 255});    // top-right

    auto shot = screen.captureTexture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->format(), TextureFormat::RGB24);
    EXPECT_EQ(shot->uploadedLevelCount(), 1) << "applied, ready to encode or draw";
    Color32 bl = *shot->getPixel(0, 0);
    EXPECT_EQ(bl.a, 255);
    // The tolerance covers rounding on the way: 200 at alpha 128 is stored as about 100, and 100 *
    // 255 / 128 gives 199.
    EXPECT_NEAR(bl.r, 200, 1) << "the colour comes back from its premultiplied form";

    std::vector<std::uint8_t> rgba;
    screen.readRgba(rgba);
    ASSERT_EQ(rgba.size(), 3u * 2u * 4u);
    // Bytes 8 to 11 are the third pixel of the first row, which is the one set at (2, 1).
    EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin() + 8, rgba.begin() + 12)),
              (std::vector<std::uint8_t>{10, 20, 30, 255}))
        << "the first row is the top one";
    // A row is 3 * 4 = 12 bytes, so this is the alpha of the first pixel in the bottom row. Unlike
    // the RGB24 copy, which reads 255 there, the bytes keep the transparency.
    EXPECT_EQ(rgba[12 + 3], 128) << "alpha is kept in the bytes";
}

// Takes one copy of the screen's middle: start() launches the routine, which waits, copies and
// ends, so later frames leave the snapshot alone.
class EndOfFrameCopy : public Component {
  public:
    std::shared_ptr<Texture> snapshot =
        std::make_shared<Texture>(20, 20, TextureFormat::RGB24, false);
    bool copyInUpdate = false;
    void start() override { startRoutine(copy()); }
    Routine copy() {
        // Without this wait the copy would run before the frame had been drawn.
        co_await endOfFrame();
        engine().services().get<Screen>().readPixels(*snapshot, {40, 40, 20, 20}, 0, 0);
        snapshot->apply();
    }
};

TEST(Screen, ACopyAtTheEndOfTheFrameHoldsThatFrameAndNotLaterChanges) {
    test::RenderRig rig(100, 100);
    Camera& cam = test::addCamera(rig.engine, {0, 0, -10}, true);
    GameObject& sq = rig.engine.createObject("square");
    auto& r = sq.addComponent<SpriteRenderer>();
    // A 4 x 4 texture at 1 pixel per unit is 4 units wide. The camera shows 10 units on 100
    // pixels, so the square covers pixels 30 to 70 and fully contains the copied block from 40 to
    // 60.
    r.sprite = Sprite::create(test::solidTexture(4, 4, {255, 255, 255, 255}), {0, 0, 4, 4},
                              {0.5f, 0.5f}, 1);
    r.color = Color(1, 0, 0);
    auto& copier = rig.engine.createObject("copier").addComponent<EndOfFrameCopy>();

    // The square turns red in the frame whose end copies the screen.
    rig.engine.runFrame();
    // The block starts at (40, 40), so texel (10, 10) is screen pixel (50, 50), the same one read
    // through the rig below.
    EXPECT_EQ(*copier.snapshot->getPixel(10, 10), (Color32{255, 0, 0, 255}));

    r.color = Color(0, 0, 1);
    cam.backgroundColor = Color(0, 1, 0);
    rig.engine.runFrame();
    rig.engine.runFrame();
    EXPECT_EQ(rig.pixel(50, 50), (Color32{0, 0, 255, 255})) << "the screen moved on";
    EXPECT_EQ(*copier.snapshot->getPixel(10, 10), (Color32{255, 0, 0, 255})) << "the copy did not";
}

}  // namespace
}  // namespace bc
