/*
 * Exercises Texture from pixel access to upload. Pixels are stored with the bottom row first as
 * straight RGBA, while apply() produces levels with the top row first, premultiplied and packed as
 * ARGB. Most tests therefore write pixels, call apply() and then read uploadedLevel(). Refused
 * calls are checked through their return value, the fixture's log and the unchanged state. The
 * last test compares whole mip chains with a slow reference built from getPixel().
 */
#include "platform/image/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ImageTestSupport.h"

namespace bc {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// A texture whose pixel (x, y) has r = x, g = y, so every read shows where it came from.
std::unique_ptr<Texture> coordinateTexture(int w, int h) {
    auto t = std::make_unique<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->setPixel(
                x, y, Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    return t;
}

class TextureTest : public test::WithOwnLog {};

TEST_F(TextureTest, RowsCountFromTheBottomAndTheUploadFromTheTop) {
    Texture t(2, 3);
    t.setPixel(0, 0, kRed);   // bottom-left
    t.setPixel(1, 2, kBlue);  // top-right
    // The index is y * width + x, so (1, 2) lands at 2 * 2 + 1 = 5, the last of the six.
    std::vector<Color32> pixels = t.getPixels();
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[5], kBlue);

    t.apply();
    // The upload flips the rows: y = 2 becomes row 0, which puts blue at index 1, and y = 0
    // becomes row 2, which puts red at 2 * 2 + 0 = 4. The stride is two texels of four bytes.
    const MipLevel& level = t.uploadedLevel(0);
    EXPECT_EQ(level.strideBytes(), 8);
    EXPECT_EQ(level.argb[1], 0xFF0000FFu) << "top row first: blue is the first row's second texel";
    EXPECT_EQ(level.argb[4], 0xFFFF0000u) << "red sits in the last row";
}

TEST_F(TextureTest, BlocksReadAndWriteBottomRowFirstAndTouchNothingElse) {
    struct Case {
        int x, y, w, h;
    };
    // The whole texture, an inner block, the top-right corner, the full top row and an empty
    // block. The empty one is valid: it reads as no pixels, and writing no pixels to it succeeds.
    for (Case c : {Case{0, 0, 4, 3}, Case{1, 1, 2, 2}, Case{3, 2, 1, 1}, Case{0, 2, 4, 1},
                   Case{2, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // Built anew for each case, because the write below overwrites the coordinates that the
        // next case would read.
        auto t = coordinateTexture(4, 3);
        std::vector<Color32> block = t->getPixels(c.x, c.y, c.w, c.h);
        ASSERT_EQ(block.size(), static_cast<std::size_t>(c.w * c.h));
        for (int row = 0; row < c.h; ++row)
            for (int col = 0; col < c.w; ++col) {
                EXPECT_EQ(block[row * c.w + col].r, c.x + col);
                EXPECT_EQ(block[row * c.w + col].g, c.y + row);
            }

        std::vector<Color32> white(block.size(), kWhite);
        ASSERT_TRUE(t->setPixels(c.x, c.y, c.w, c.h, white));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // Checking the texels outside the block too catches a write that uses the wrong
                // row stride or starts at the wrong row.
                bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                Color32 expected =
                    inside ? kWhite : Color32{std::uint8_t(x), std::uint8_t(y), 7, 255};
                EXPECT_EQ(*t->getPixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(TextureTest, BadBlocksAreLoggedAndChangeNothing) {
    struct Case {
        int x, y, w, h;
        std::size_t count;
    };
    // The first four blocks stick out on the left, bottom, right and top, each with a matching
    // pixel count. Then come a negative width and a width of 5 in a 4-wide texture. The last two
    // blocks fit, but bring 3 and 5 pixels where 4 are needed.
    const Case cases[] = {
        {-1, 0, 2, 2, 4}, {0, -1, 2, 2, 4}, {3, 0, 2, 1, 2}, {0, 2, 1, 2, 2},
        {0, 0, -1, 1, 0}, {0, 0, 5, 1, 5},  {0, 0, 2, 2, 3}, {0, 0, 2, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.x << "," << c.y << " " << c.w << "x" << c.h << " n=" << c.count);
        auto t = coordinateTexture(4, 3);
        std::vector<Color32> before = t->getPixels();
        // Emptied so that the error found below can only come from the setPixels() call.
        log.clear();
        EXPECT_FALSE(t->setPixels(c.x, c.y, c.w, c.h, std::vector<Color32>(c.count, kWhite)));
        EXPECT_TRUE(loggedError());
        EXPECT_EQ(t->getPixels(), before);
        // Reading takes no count, so only the blocks that are wrong in themselves must fail here;
        // the last two cases would read well. Clamping to 0 makes the area of the -1 wide block 0,
        // equal to its count, so that case is read as well.
        if (c.count == static_cast<std::size_t>(std::max(0, c.w) * std::max(0, c.h))) {
            log.clear();
            EXPECT_TRUE(t->getPixels(c.x, c.y, c.w, c.h).empty());
            EXPECT_TRUE(loggedError());
        }
    }
    auto t = coordinateTexture(4, 3);
    EXPECT_FALSE(t->setPixels(std::vector<Color32>(11, kWhite))) << "whole-texture write needs 12";
    EXPECT_FALSE(t->setPixel(4, 0, kWhite));
    EXPECT_FALSE(t->setPixel(0, -1, kWhite));
}

TEST_F(TextureTest, GetPixelOutsideFollowsTheWrapMode) {
    struct Case {
        WrapMode mode;
        int x, y;
        int expectX, expectY;
    };
    // Worked for the 4 x 3 texture. Repeat takes the positive remainder: x = 9 gives 1 and y = -1
    // gives 2. Mirror runs forward and then backward with a period of twice the side: x = 4 gives
    // 3 and x = 8 gives 0 again, while y = -4 is the same as 2 in a period of 6.
    const Case cases[] = {
        {WrapMode::Clamp, -5, 1, 0, 1},  {WrapMode::Clamp, 9, 7, 3, 2},
        {WrapMode::Repeat, 4, 0, 0, 0},  {WrapMode::Repeat, -1, -1, 3, 2},
        {WrapMode::Repeat, 9, 4, 1, 1},  {WrapMode::Mirror, 4, 0, 3, 0},
        {WrapMode::Mirror, -1, 3, 0, 2}, {WrapMode::Mirror, 8, -4, 0, 2},
        {WrapMode::Clamp, 2, 1, 2, 1},
    };
    auto t = coordinateTexture(4, 3);
    for (const Case& c : cases) {
        t->wrapMode = c.mode;
        std::optional<Color32> p = t->getPixel(c.x, c.y);
        // Outside coordinates still give a value when reading, unlike setPixel(), which refuses
        // them.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->r, c.expectX) << int(c.mode) << " " << c.x << "," << c.y;
        EXPECT_EQ(p->g, c.expectY) << int(c.mode) << " " << c.x << "," << c.y;
    }
}

TEST_F(TextureTest, NewTexturesAreClearAndRgb24KeepsAlphaOpaque) {
    Texture rgba(2, 2);
    EXPECT_EQ(*rgba.getPixel(1, 1), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(rgba.filterMode, FilterMode::Bilinear);
    EXPECT_EQ(rgba.wrapMode, WrapMode::Clamp);

    Texture rgb(2, 2, TextureFormat::RGB24);
    EXPECT_EQ(*rgb.getPixel(1, 1), (Color32{0, 0, 0, 255}));
    rgb.setPixel(0, 0, Color32{10, 20, 30, 40});
    // A block one wide and two high, so it covers (1, 0) and (1, 1). Both write paths must replace
    // the given alpha, 40 in one and 0 in the other, with 255.
    rgb.setPixels(1, 0, 1, 2, std::vector<Color32>(2, Color32{1, 2, 3, 0}));
    EXPECT_EQ(*rgb.getPixel(0, 0), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(*rgb.getPixel(1, 1), (Color32{1, 2, 3, 255}));
}

TEST_F(TextureTest, ANotReadableTextureRefusesPixelAccessButStillUploads) {
    // The last two arguments ask for mipmaps and for no pixel access by callers.
    Texture t(4, 4, TextureFormat::RGBA32, true, false);
    EXPECT_FALSE(t.isReadable());
    EXPECT_FALSE(t.getPixel(0, 0).has_value());
    EXPECT_TRUE(t.getPixels().empty());
    EXPECT_TRUE(t.getPixels(0, 0, 1, 1).empty());
    EXPECT_TRUE(t.pixelData().empty());
    EXPECT_FALSE(t.setPixel(0, 0, kRed));
    EXPECT_FALSE(t.setPixels(std::vector<Color32>(16, kRed)));
    EXPECT_TRUE(logged("is not readable"));

    t.apply();
    // 4 x 4, 2 x 2 and 1 x 1 make three levels. The texels are still zero because the writes above
    // were refused.
    EXPECT_EQ(t.uploadedLevelCount(), 3);
    EXPECT_EQ(t.uploadedLevel(0).argb[0], 0u);
}

TEST_F(TextureTest, MakeNoLongerReadableKeepsTheUploadAndDropsThePixels) {
    Texture t(2, 2);
    t.setPixels(std::vector<Color32>(4, kGreen));
    // The second argument gives up the pixels once they are uploaded; the uploaded level must
    // outlive them.
    t.apply(true, true);
    EXPECT_FALSE(t.isReadable());
    EXPECT_TRUE(t.getPixels().empty());
    EXPECT_EQ(t.uploadedLevel(0).argb[3], 0xFF00FF00u);
    std::uint64_t version = t.version();
    // Without pixels this call must leave the version as it was, since the uploaded content has
    // not changed.
    t.apply();  // nothing left to upload
    EXPECT_EQ(t.version(), version);
}

TEST_F(TextureTest, ApplyGivesAFreshVersionEveryTimeAcrossTextures) {
    Texture a(1, 1), b(1, 1);
    // Version 0 marks a texture that has never been applied, which is why the first apply() must
    // give something else.
    EXPECT_EQ(a.version(), 0u);
    EXPECT_EQ(a.uploadedLevelCount(), 0);
    a.apply();
    b.apply();
    std::uint64_t first = a.version();
    a.apply();
    EXPECT_NE(first, 0u);
    EXPECT_GT(a.version(), first);
    EXPECT_NE(a.version(), b.version());
    // A 1 x 1 texture has level 0 alone, so index 1 is already out of range.
    EXPECT_THROW(a.uploadedLevel(1), std::out_of_range);
}

TEST_F(TextureTest, MipChainHalvesDownToOneTexel) {
    struct Case {
        int w, h;
        bool mipmaps;
        std::vector<std::pair<int, int>> sizes;
    };
    // Each side is halved rounding down but never below 1, until both are 1. So 5 x 3 gives 2 x 1,
    // and in 1 x 6 the width stays 1 while the height goes 6, 3, 1.
    const Case cases[] = {
        {5, 3, true, {{5, 3}, {2, 1}, {1, 1}}},
        {8, 8, true, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {1, 6, true, {{1, 6}, {1, 3}, {1, 1}}},
        {1, 1, true, {{1, 1}}},
        {64, 64, false, {{64, 64}}},
    };
    for (const Case& c : cases) {
        Texture t(c.w, c.h, TextureFormat::RGBA32, c.mipmaps);
        t.apply();
        ASSERT_EQ(t.uploadedLevelCount(), static_cast<int>(c.sizes.size())) << c.w << "x" << c.h;
        EXPECT_EQ(t.mipmapCount(), static_cast<int>(c.sizes.size()));
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(t.uploadedLevel(int(i)).width, c.sizes[i].first);
            EXPECT_EQ(t.uploadedLevel(int(i)).height, c.sizes[i].second);
            EXPECT_EQ(t.uploadedLevel(int(i)).argb.size(),
                      std::size_t(c.sizes[i].first * c.sizes[i].second));
        }
    }
}

TEST_F(TextureTest, UploadIsPremultipliedAndMipsAverageWithoutColourBleed) {
    Texture t(2, 2);
    // Top row: opaque red, fully transparent green. Bottom: half-transparent white, opaque blue.
    t.setPixel(0, 1, kRed);
    t.setPixel(1, 1, Color32{0, 255, 0, 0});
    t.setPixel(0, 0, Color32{255, 255, 255, 128});
    t.setPixel(1, 0, kBlue);
    t.apply();
    const MipLevel& base = t.uploadedLevel(0);
    EXPECT_EQ(base.argb[0], 0xFFFF0000u);
    EXPECT_EQ(base.argb[1], 0x00000000u) << "a transparent texel keeps no colour";
    // Half-transparent white is scaled by its alpha: 255 * 128 / 255 = 128, or 0x80, in all the
    // colour channels.
    EXPECT_EQ(base.argb[2], 0x80808080u);
    EXPECT_EQ(base.argb[3], 0xFF0000FFu);
    // Average of a: (255+0+128+255)/4 = 160 (159.5 rounded up), r: (255+0+128+0)/4 = 96,
    // g: 128/4 = 32, b: (128+255)/4 = 96 — the transparent green adds nothing.
    EXPECT_EQ(t.uploadedLevel(1).argb[0], 0xA0602060u);
}

TEST_F(TextureTest, ApplyWithoutMipUpdateKeepsTheOldSmallerLevels) {
    Texture t(2, 2);
    t.setPixels(std::vector<Color32>(4, kRed));
    t.apply();
    t.setPixels(std::vector<Color32>(4, kBlue));
    // Only level 0 is replaced. Level 1 stays red, so the two levels disagree until apply(true)
    // rebuilds the chain.
    t.apply(false);
    EXPECT_EQ(t.uploadedLevel(0).argb[0], 0xFF0000FFu);
    EXPECT_EQ(t.uploadedLevel(1).argb[0], 0xFFFF0000u);
    t.apply(true);
    EXPECT_EQ(t.uploadedLevel(1).argb[0], 0xFF0000FFu);
}

TEST_F(TextureTest, ReinitializeClearsAndRefusesAbsurdSizes) {
    Texture t(2, 2, TextureFormat::RGB24);
    t.setPixels(std::vector<Color32>(4, kRed));
    t.apply();
    // A successful call discards the uploaded levels along with the pixels: the count is 0 until
    // the next apply(), and all 3 * 5 = 15 pixels read as transparent black.
    ASSERT_TRUE(t.reinitialize(3, 5, TextureFormat::RGBA32, false));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 5);
    EXPECT_EQ(t.format(), TextureFormat::RGBA32);
    EXPECT_EQ(t.mipmapCount(), 1);
    EXPECT_EQ(t.uploadedLevelCount(), 0);
    EXPECT_EQ(t.getPixels(), std::vector<Color32>(15, Color32{0, 0, 0, 0}));

    // A zero side, a negative side, one past the longest side allowed, and an area of 280 million
    // pixels, more than 1.1 GB at four bytes each.
    for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {Texture::kMaxSide + 1, 1}, {20000, 14000}}) {
        log.clear();
        EXPECT_FALSE(t.resize(w, h)) << w << "x" << h;
        EXPECT_TRUE(loggedError());
        EXPECT_EQ(t.width(), 3);
        // A constructor has no result to return, so it reports by throwing the sizes that resize()
        // refuses with false.
        EXPECT_THROW(Texture(w, h), std::invalid_argument);
    }
}

TEST_F(TextureTest, AdoptFillsEvenATextureTheAppCannotRead) {
    Texture t(1, 1, TextureFormat::RGBA32, false, false);
    // adopt() replaces size, format and pixels at once, and the level is there without a call to
    // apply(). The texture stays unreadable, so the result is checked through the upload.
    t.adopt(2, 1, TextureFormat::RGB24, {Color32{1, 2, 3, 0}, kGreen});
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.format(), TextureFormat::RGB24);
    EXPECT_EQ(t.uploadedLevelCount(), 1);
    EXPECT_EQ(t.uploadedLevel(0).argb[0], 0xFF010203u) << "RGB24 forces alpha 255";
    EXPECT_TRUE(t.getPixels().empty());
    // 2 x 2 needs four pixels and gets one.
    EXPECT_THROW(t.adopt(2, 2, TextureFormat::RGB24, {kRed}), std::invalid_argument);
}

}  // namespace
}  // namespace bc

namespace bc {
namespace {

// The upload and mip chain computed the plain way, texel by texel, for
// comparison with the row-at-a-time paths (opaque rows, two texels per step).
std::vector<std::vector<std::uint32_t>> referenceChain(const Texture& t) {
    auto premultiplied = [](Color32 c) {
        // Adding 127 before dividing by 255 rounds to the nearest value. The tests compare
        // exactly, so the rounding must be the same as in the upload.
        auto pm = [&](std::uint32_t v) { return (v * c.a + 127) / 255; };
        return (std::uint32_t{c.a} << 24) | (pm(c.r) << 16) | (pm(c.g) << 8) | pm(c.b);
    };
    std::vector<std::vector<std::uint32_t>> levels(1);
    int w = t.width(), h = t.height();
    // Runs from the highest y down, because an uploaded level starts with the top row.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) levels[0].push_back(premultiplied(*t.getPixel(x, y)));
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const std::vector<std::uint32_t>& src = levels.back();
        std::vector<std::uint32_t> next;
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                std::uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    std::uint32_t sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            // The clamp matters when a side is already 1: the same column or row
                            // is then taken twice. With a longer odd side the last one is left
                            // out: a width of 5 gives 2 texels, which read columns 0 to 3.
                            const int sx = std::min(2 * x + dx, w - 1),
                                      sy = std::min(2 * y + dy, h - 1);
                            sum += (src[static_cast<std::size_t>(sy * w + sx)] >> shift) & 0xFF;
                        }
                    // Adding 2 rounds the average of four to the nearest value, halves upwards: a
                    // sum of 638 gives 160. Each channel is averaged by itself, so no carry
                    // reaches its neighbour.
                    out |= ((sum + 2) / 4) << shift;
                }
                next.push_back(out);
            }
        // src refers to an element of levels, which this call may move, so src must not be used
        // after it.
        levels.push_back(std::move(next));
        w = nw, h = nh;
    }
    return levels;
}

TEST_F(TextureTest, UploadAndMipChainMatchTheTexelByTexelComputation) {
    // Odd and even sides, rows all opaque and rows with some translucency.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {7, 5}, {16, 9}, {33, 17}, {64, 64}};
    unsigned seed = 12345;
    // A fixed seed gives the same pixels on each run. Bits 16 to 23 are used because the low bits
    // of such a generator repeat after short periods.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
    for (auto [w, h] : sizes) {
        Texture t(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows 1, 4, 7 and so on may be translucent. The row pairs averaged for the first
                // mip level are thus sometimes mixed (0 and 1) and sometimes fully opaque (2 and
                // 3).
                const bool opaqueRow = y % 3 != 1;
                t.setPixel(
                    x, y,
                    Color32{static_cast<std::uint8_t>(next()), static_cast<std::uint8_t>(next()),
                            static_cast<std::uint8_t>(next()),
                            static_cast<std::uint8_t>(opaqueRow ? 255 : next())});
            }
        t.apply();
        // The reference reads the pixels back from t, so t must still be readable after apply().
        const auto expected = referenceChain(t);
        ASSERT_EQ(t.uploadedLevelCount(), static_cast<int>(expected.size())) << w << "x" << h;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(t.uploadedLevel(static_cast<int>(i)).argb, expected[i])
                << w << "x" << h << " level " << i;
    }
}

}  // namespace
}  // namespace bc
