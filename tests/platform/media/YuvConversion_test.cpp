/*
 * Checks the conversion of RGBA bytes and 0xAARRGGBB words to planar I420 against known colours, a
 * padded and scaled picture, and each other. Each test builds its pixels in memory, sizes the
 * output with i420Size, converts, then reads the planes directly. The colour and scaling tests
 * allow a deviation of 2, while the comparison of the two input formats demands identical bytes.
 */
#include "platform/media/YuvConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bc {
namespace {

struct Yuv {
    int y, u, v;
};

// The Y of the top-left pixel and the U, V of the top-left 2x2 block.
Yuv firstPixel(const std::vector<std::uint8_t>& i420, int width, int height) {
    // The planes follow one another: Y at full size, then U and V at a quarter of it each. For
    // 4x2, Y fills bytes 0 to 7, U starts at 8 and V at 10. The quarter holds only for even sizes.
    const std::size_t ySize = static_cast<std::size_t>(width) * height;
    return {i420[0], i420[ySize], i420[ySize + ySize / 4]};
}

TEST(YuvConversion, givesBt601LimitedRangeColours) {
    struct Case {
        const char* name;
        std::uint8_t r, g, b;
        Yuv expected;
    };
    const Case cases[] = {
        {"black", 0, 0, 0, {16, 128, 128}},  {"white", 255, 255, 255, {235, 128, 128}},
        {"red", 255, 0, 0, {81, 90, 240}},   {"green", 0, 255, 0, {145, 54, 34}},
        {"blue", 0, 0, 255, {41, 240, 110}}, {"grey", 128, 128, 128, {126, 128, 128}},
    };
    for (const Case& c : cases) {
        const int w = 4, h = 2;
        std::vector<std::uint8_t> rgba;
        // One flat colour fills the picture, so averaging chroma over a 2x2 block cannot change
        // the expected U and V.
        for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});
        std::vector<std::uint8_t> i420(i420Size(w, h)), scratch;
        rgbaToI420(rgba.data(), w, h, w * 4, i420.data(), w, h, scratch);
        Yuv got = firstPixel(i420, w, h);
        EXPECT_LE(std::abs(got.y - c.expected.y), 2) << c.name << " Y " << got.y;
        EXPECT_LE(std::abs(got.u - c.expected.u), 2) << c.name << " U " << got.u;
        EXPECT_LE(std::abs(got.v - c.expected.v), 2) << c.name << " V " << got.v;
    }
}

TEST(YuvConversion, readsRowsByStrideAndScalesToTheOutputSize) {
    // 8x4, left half black, right half white, rows padded to 40 bytes;
    // scaled to 4x2 the halves keep their sides.
    const int w = 8, h = 4, stride = 40;
    // The filler 77 stays in the 8 bytes after each row's 32 bytes of pixels. Row 1 starts at byte
    // 40, so a reader assuming packed rows would take in padding.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(stride) * h, 77);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t v = x < w / 2 ? 0 : 255;
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y) * stride + x * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    std::vector<std::uint8_t> i420(i420Size(4, 2)), scratch;
    rgbaToI420(rgba.data(), w, h, stride, i420.data(), 4, 2, scratch);
    for (int y = 0; y < 2; ++y) {
        // Limited-range black is 16 and white 235; the bounds leave the same margin of 2.
        EXPECT_LE(i420[y * 4 + 0], 18);
        EXPECT_LE(i420[y * 4 + 1], 18);
        EXPECT_GE(i420[y * 4 + 2], 233);
        EXPECT_GE(i420[y * 4 + 3], 233);
    }
}

// The renderer's 0xAARRGGBB words and the same picture as RGBA bytes give the
// same I420 to the bit, at the same size and scaled, rows padded or not.
TEST(YuvConversion, argbWordsConvertExactlyAsTheirRgbaBytes) {
    struct Case {
        const char* name;
        int width, height, strideWords, outWidth, outHeight;
    };
    const Case cases[] = {
        {"same size", 16, 8, 16, 16, 8},
        {"padded rows", 16, 8, 20, 16, 8},
        {"scaled", 32, 16, 36, 16, 8},
    };
    for (const Case& c : cases) {
        // Padding words stay zero and have no counterpart in the packed bytes, so reading them as
        // pixels would break the equality. This stride counts words, the one given to rgbaToI420
        // counts bytes.
        std::vector<std::uint32_t> words(static_cast<std::size_t>(c.strideWords) * c.height);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Each channel varies differently, so swapped channels or shifted pixels show up.
                // At x=1, y=1 the values are 48, 76 and 53, making the word 0xFF304C35.
                const std::uint32_t r = (x * 37 + y * 11) & 255, g = (x * 5 + y * 71) & 255,
                                    b = (x * y * 13 + 40) & 255;
                words[static_cast<std::size_t>(y) * c.strideWords + x] =
                    0xFF000000u | (r << 16) | (g << 8) | b;
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * c.width + x) * 4];
                p[0] = static_cast<std::uint8_t>(r);
                p[1] = static_cast<std::uint8_t>(g);
                p[2] = static_cast<std::uint8_t>(b);
                p[3] = 255;
            }
        std::vector<std::uint8_t> fromWords(i420Size(c.outWidth, c.outHeight));
        std::vector<std::uint8_t> fromBytes(fromWords.size()), scratch, reordered;
        argbToI420(words.data(), c.width, c.height, c.strideWords, fromWords.data(), c.outWidth,
                   c.outHeight, scratch);
        rgbaToI420(rgba.data(), c.width, c.height, c.width * 4, fromBytes.data(), c.outWidth,
                   c.outHeight, scratch);
        EXPECT_EQ(fromWords, fromBytes) << c.name;
        // The output vector starts empty, so the call must size it and drop the row padding to
        // match the packed bytes.
        argbToRgba(words.data(), c.width, c.height, c.strideWords, reordered);
        EXPECT_EQ(reordered, rgba) << c.name;
    }
}

}  // namespace
}  // namespace bc
