#include "platform/render/AffineBlit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bc::render_detail {
namespace {

// The blitter against bilinear sampling and source-over written the plain way,
// in doubles, over turned, scaled and translucent draws: the fast paths (two
// pixels a step, clear and opaque texels) must agree with it to within the
// fixed-point steps' rounding.
struct Lcg {
    std::uint32_t s = 2024;
    std::uint32_t operator()() { return s = s * 1664525u + 1013904223u, s >> 8; }
};

std::uint32_t premultipliedArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g,
                                std::uint32_t b) {
    auto pm = [&](std::uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (pm(r) << 16) | (pm(g) << 8) | pm(b);
}

double channel(std::uint32_t p, int shift) {
    return static_cast<double>((p >> shift) & 0xFF);
}

TEST(AffineBlit, TurnedDrawsMatchPlainBilinearSourceOver) {
    Lcg rnd;
    const int sw = 37, sh = 29;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(sw * sh));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            // An opaque middle, a clear border and translucent texels between.
            const int edge = std::min({x, y, sw - 1 - x, sh - 1 - y});
            const std::uint32_t a = edge == 0 ? 0 : edge == 1 ? rnd() % 256 : 255;
            texels[static_cast<std::size_t>(y * sw + x)] =
                premultipliedArgb(a, rnd() % 256, rnd() % 256, rnd() % 256);
        }
    const SourceLevel src{texels.data(), sw, 0, 0, sw, sh};

    struct Case {
        double degrees, scale;
        unsigned alpha;
    };
    const Case cases[] = {
        {17, 1.0, 256}, {-33, 0.7, 256}, {90, 1.3, 256}, {5, 2.0, 180}, {140, 0.9, 64}};
    for (const Case& c : cases) {
        const int dw = 80, dh = 70;
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(dw * dh));
        for (auto& p : picture) p = 0xFF000000u | (rnd() & 0xFFFFFFu);
        const std::vector<std::uint32_t> before = picture;

        // Device -> level: turn about the picture's centre, then scale.
        const double r = c.degrees * M_PI / 180.0, k = 1.0 / c.scale;
        const double cx = dw / 2.0, cy = dh / 2.0;
        DeviceToLevel m{k * std::cos(r), k * std::sin(r), -k * std::sin(r), k * std::cos(r), 0, 0};
        m.x0 = sw / 2.0 - (m.xx * cx + m.xy * cy);
        m.y0 = sh / 2.0 - (m.yx * cx + m.yy * cy);
        blitAffine(PixelBuffer{picture.data(), dw, dh, dw}, src, m, 0, 0, dw, dh, c.alpha, false);

        auto texel = [&](int i, int j) -> std::uint32_t {
            if (i < 0 || j < 0 || i >= sw || j >= sh) return 0;
            return texels[static_cast<std::size_t>(j * sw + i)];
        };
        int worst = 0;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                const double s = m.xx * (x + 0.5) + m.xy * (y + 0.5) + m.x0 - 0.5;
                const double t = m.yx * (x + 0.5) + m.yy * (y + 0.5) + m.y0 - 0.5;
                const int i = static_cast<int>(std::floor(s)), j = static_cast<int>(std::floor(t));
                const double fx = s - i, fy = t - j;
                double px[4], sa = 0;
                for (int ch = 3; ch >= 0; --ch) {
                    const int shift = ch * 8;
                    const double top = channel(texel(i, j), shift) * (1 - fx) +
                                       channel(texel(i + 1, j), shift) * fx;
                    const double bottom = channel(texel(i, j + 1), shift) * (1 - fx) +
                                          channel(texel(i + 1, j + 1), shift) * fx;
                    px[ch] = (top * (1 - fy) + bottom * fy) * c.alpha / 256.0;
                    if (ch == 3) sa = px[3];
                }
                const std::uint32_t d = before[static_cast<std::size_t>(y * dw + x)];
                const std::uint32_t got = picture[static_cast<std::size_t>(y * dw + x)];
                for (int ch = 0; ch < 4; ++ch) {
                    const double want = px[ch] + channel(d, ch * 8) * (255 - sa) / 255.0;
                    worst = std::max(
                        worst,
                        static_cast<int>(std::lround(std::fabs(want - channel(got, ch * 8)))));
                }
            }
        EXPECT_LE(worst, 4) << c.degrees << " degrees, scale " << c.scale << ", alpha " << c.alpha;
    }
}

TEST(AffineBlit, TheWidestVectorsDrawTheSameBitsAsSse2) {
    // Clear, translucent and opaque texels in blocks and speckles, so steps of
    // four meet all-clear, all-opaque and mixed texels.
    Lcg rnd;
    const int sw = 61, sh = 47;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(sw * sh));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const int block = ((x / 6) + (y / 5)) % 3;
            const std::uint32_t a = block == 0 ? 0 : block == 1 ? 255 : rnd() % 256;
            texels[static_cast<std::size_t>(y * sw + x)] =
                premultipliedArgb(a, rnd() % 256, rnd() % 256, rnd() % 256);
        }
    const SourceLevel src{texels.data(), sw, 2, 1, sw - 3, sh};
    struct Case {
        double degrees, scale, shift;
        unsigned alpha;
    };
    const Case cases[] = {{17, 1.0, 0, 256},    {-33, 0.7, 0.3, 256}, {3, 2.6, 0.5, 256},
                          {-8, 0.45, 0.1, 200}, {75, 1.2, 0.7, 31},   {180, 1.0, 0.25, 256}};
    for (const Case& c : cases) {
        const int dw = 123, dh = 97;
        std::vector<std::uint32_t> wide(static_cast<std::size_t>(dw * dh));
        for (auto& p : wide) p = 0xFF000000u | (rnd() & 0xFFFFFFu);
        std::vector<std::uint32_t> narrow = wide;
        const double r = c.degrees * M_PI / 180.0, k = 1.0 / c.scale;
        DeviceToLevel m{k * std::cos(r), k * std::sin(r), -k * std::sin(r), k * std::cos(r), 0, 0};
        m.x0 = sw / 2.0 + c.shift - (m.xx * dw / 2.0 + m.xy * dh / 2.0);
        m.y0 = sh / 2.0 - c.shift - (m.yx * dw / 2.0 + m.yy * dh / 2.0);
        blitAffine(PixelBuffer{wide.data(), dw, dh, dw}, src, m, 3, 2, dw - 1, dh, c.alpha, false,
                   BlitVectors::Widest);
        blitAffine(PixelBuffer{narrow.data(), dw, dh, dw}, src, m, 3, 2, dw - 1, dh, c.alpha, false,
                   BlitVectors::Sse2);
        int differing = 0;
        for (std::size_t i = 0; i < wide.size(); ++i) differing += wide[i] != narrow[i];
        EXPECT_EQ(differing, 0) << c.degrees << " degrees, scale " << c.scale << ", alpha "
                                << c.alpha;
    }
}

}  // namespace
}  // namespace bc::render_detail
