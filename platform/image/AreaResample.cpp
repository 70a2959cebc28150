// Area (box) resampling for downscaling: each output pixel is the average of the
// source area it covers, partly covered source pixels weighted by their share.
// Separable and in fixed point (14-bit weights, 8 extra bits between the passes),
// one output row at a time: the vertical pass first, over whole source rows
// (long runs the compiler vectorizes), then the horizontal pass on that one row.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/image/DecodedImage.h"

namespace bc::image_detail {
namespace {

constexpr int kWeightBits = 14;
constexpr std::int32_t kWeightOne = 1 << kWeightBits;

// For each output index o, the source indices first[o] .. first[o] + span - 1
// with their weights (weights[o * span + k]); short runs are padded with zeros.
struct Taps {
    int span = 0;
    std::vector<int> first;
    std::vector<std::uint32_t> weights;
};

Taps buildTaps(int srcLen, int dstLen) {
    Taps taps;
    const double scale = static_cast<double>(srcLen) / dstLen;
    taps.span = static_cast<int>(std::ceil(scale)) + 1;
    taps.first.resize(static_cast<std::size_t>(dstLen));
    taps.weights.assign(static_cast<std::size_t>(dstLen) * taps.span, 0);
    for (int o = 0; o < dstLen; ++o) {
        double start = o * scale;
        double end = std::min<double>((o + 1) * scale, srcLen);
        int i0 = static_cast<int>(std::floor(start));
        int i1 = std::min({srcLen, static_cast<int>(std::ceil(end)), i0 + taps.span});
        std::uint32_t* w = &taps.weights[static_cast<std::size_t>(o) * taps.span];
        taps.first[static_cast<std::size_t>(o)] = i0;
        std::int32_t sum = 0;
        int largest = 0;
        for (int i = i0; i < i1; ++i) {
            double cover = std::min<double>(i + 1, end) - std::max<double>(i, start);
            auto wi = static_cast<std::int32_t>(std::lround(cover / scale * kWeightOne));
            w[i - i0] = static_cast<std::uint32_t>(wi);
            sum += wi;
            if (wi > static_cast<std::int32_t>(w[largest])) largest = i - i0;
        }
        // Rounding drift goes to the largest weight, so flat areas stay exact.
        w[largest] =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(w[largest]) + kWeightOne - sum);
    }
    return taps;
}

void premultiplyAll(std::vector<Color32>& pixels) {
    for (Color32& p : pixels) {
        unsigned a = p.a;
        p.r = static_cast<std::uint8_t>((p.r * a + 127) / 255);
        p.g = static_cast<std::uint8_t>((p.g * a + 127) / 255);
        p.b = static_cast<std::uint8_t>((p.b * a + 127) / 255);
    }
}

void unpremultiplyAll(std::vector<Color32>& pixels) {
    for (Color32& p : pixels) {
        unsigned a = p.a;
        if (a == 0 || a == 255) continue;
        p.r = static_cast<std::uint8_t>(std::min(255u, (p.r * 255u + a / 2) / a));
        p.g = static_cast<std::uint8_t>(std::min(255u, (p.g * 255u + a / 2) / a));
        p.b = static_cast<std::uint8_t>(std::min(255u, (p.b * 255u + a / 2) / a));
    }
}

}  // namespace

std::vector<Color32> areaResample(const std::vector<Color32>& input, int srcWidth, int srcHeight,
                                  int dstWidth, int dstHeight, bool hasAlpha) {
    std::vector<Color32> premultiplied;
    if (hasAlpha) {
        premultiplied = input;
        premultiplyAll(premultiplied);
    }
    const auto* src =
        reinterpret_cast<const std::uint8_t*>(hasAlpha ? premultiplied.data() : input.data());
    const Taps tx = buildTaps(srcWidth, dstWidth);
    const Taps ty = buildTaps(srcHeight, dstHeight);

    const std::size_t srcValues = static_cast<std::size_t>(srcWidth) * 4;
    std::vector<std::uint32_t> acc(srcValues);
    // One vertically filtered row (channel values * 256), with zero padding so
    // the horizontal taps may run past its end.
    std::vector<std::uint16_t> mid(srcValues + static_cast<std::size_t>(tx.span) * 4, 0);
    std::vector<Color32> dst(static_cast<std::size_t>(dstWidth) * dstHeight);

    for (int y = 0; y < dstHeight; ++y) {
        // Vertical: the source rows this output row covers; the first assigns,
        // the rest add, and the last pass also stores the row for the horizontal one.
        const std::uint32_t* wy = &ty.weights[static_cast<std::size_t>(y) * ty.span];
        const int firstRow = ty.first[static_cast<std::size_t>(y)];
        const int rows = std::min(ty.span, srcHeight - firstRow);
        std::uint32_t* a = acc.data();
        std::uint16_t* m = mid.data();
        {
            const std::uint32_t w = wy[0];
            const std::uint8_t* row = src + static_cast<std::size_t>(firstRow) * srcValues;
            for (std::size_t i = 0; i < srcValues; ++i) a[i] = w * row[i];
        }
        for (int k = 1; k < rows - 1; ++k) {
            const std::uint32_t w = wy[k];
            const std::uint8_t* row = src + static_cast<std::size_t>(firstRow + k) * srcValues;
            for (std::size_t i = 0; i < srcValues; ++i) a[i] += w * row[i];
        }
        if (rows > 1) {
            const std::uint32_t w = wy[rows - 1];
            const std::uint8_t* row =
                src + static_cast<std::size_t>(firstRow + rows - 1) * srcValues;
            for (std::size_t i = 0; i < srcValues; ++i)
                m[i] = static_cast<std::uint16_t>((a[i] + w * row[i] + 32) >> 6);
        } else {
            for (std::size_t i = 0; i < srcValues; ++i)
                m[i] = static_cast<std::uint16_t>((a[i] + 32) >> 6);
        }

        // Horizontal: each output pixel from its span of the filtered row.
        auto* out = reinterpret_cast<std::uint8_t*>(&dst[static_cast<std::size_t>(y) * dstWidth]);
        for (int x = 0; x < dstWidth; ++x) {
            const std::uint32_t* wx = &tx.weights[static_cast<std::size_t>(x) * tx.span];
            const std::uint16_t* p =
                m + static_cast<std::size_t>(tx.first[static_cast<std::size_t>(x)]) * 4;
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < tx.span; ++k)
                for (int c = 0; c < 4; ++c) sum[c] += wx[k] * p[k * 4 + c];
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<std::uint8_t>(
                    std::min<std::uint32_t>(255u, (sum[c] + (1u << 21)) >> 22));
        }
    }
    if (hasAlpha) unpremultiplyAll(dst);
    return dst;
}

}  // namespace bc::image_detail
