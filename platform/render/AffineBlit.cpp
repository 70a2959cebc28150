#include "platform/render/AffineBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BC_BLIT_AVX2 1
#endif

namespace bc::render_detail {
namespace {

constexpr std::uint32_t kLanes = 0x00FF00FFu;

// (a * (256 - f) + b * f) / 256 for the two byte lanes of each half.
inline std::uint32_t lerpArgb(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    std::uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
    std::uint32_t ag = ((((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) >> 8) & kLanes;
    return rb | (ag << 8);
}

// Each channel times m / 256 (m up to 256).
inline std::uint32_t scaleArgb(std::uint32_t p, std::uint32_t m) {
    std::uint32_t rb = (((p & kLanes) * m) >> 8) & kLanes;
    std::uint32_t ag = ((((p >> 8) & kLanes) * m) >> 8) & kLanes;
    return rb | (ag << 8);
}

// Premultiplied source over destination, rounded like x * a / 255.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t inv = 255 - (s >> 24);
    if (inv == 0) return s;
    std::uint32_t rb = (d & kLanes) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    std::uint32_t ag = ((d >> 8) & kLanes) * inv + 0x00800080u;
    ag = ((ag + ((ag >> 8) & kLanes)) >> 8) & kLanes;
    return s + (rb | (ag << 8));
}

// The x range [lo, hi) of a row where lo < a * x + b < hi, intersected with
// [from, to); `solve(v)` gives v / a.
template <class Solve>
inline void spanWith(double a, double b, double lo, double hi, double& from, double& to,
                     Solve solve) {
    if (std::fabs(a) < 1e-12) {
        if (!(b > lo && b < hi)) to = from;  // the whole row is outside
        return;
    }
    double x0 = solve(lo - b), x1 = solve(hi - b);
    if (x0 > x1) std::swap(x0, x1);
    from = std::max(from, x0);
    to = std::min(to, x1);
}

inline void spanOf(double a, double b, double lo, double hi, double& from, double& to) {
    spanWith(a, b, lo, hi, from, to, [a](double v) { return v / a; });
}

// spanOf with 1 / a given, for spans that only choose a faster path (they need
// not be exact to the last bit: the margins take the difference).
inline void roughSpanOf(double a, double inverse, double b, double lo, double hi, double& from,
                        double& to) {
    spanWith(a, b, lo, hi, from, to, [inverse](double v) { return v * inverse; });
}

// Two neighbouring texels as one word, to test a quad for clear at once.
inline std::uint64_t load64(const std::uint32_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

#if defined(__SSE2__)
// Weights in 16-bit lanes: (256 - f) in the low four, f in the high four.
struct WeightTable {
    alignas(16) std::int16_t w[256][8];
    WeightTable() {
        for (int f = 0; f < 256; ++f) {
            for (int k = 0; k < 4; ++k) {
                w[f][k] = static_cast<std::int16_t>(256 - f);
                w[f][k + 4] = static_cast<std::int16_t>(f);
            }
        }
    }
    __m128i operator[](std::uint32_t f) const {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(w[f]));
    }
};
const WeightTable kWeights;

// Bilinear sample of the texel pairs (t00 t10) and (t01 t11), each pair two
// neighbouring words in memory, then source-over onto d: 16-bit lanes.
inline std::uint32_t bilinearOver(const std::uint32_t* row0, const std::uint32_t* row1,
                                  std::uint32_t fx, std::uint32_t fy, std::uint32_t alpha,
                                  std::uint32_t d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wx = kWeights[fx];
    __m128i top = _mm_mullo_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0)), zero), wx);
    __m128i bottom = _mm_mullo_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1)), zero), wx);
    top = _mm_srli_epi16(_mm_add_epi16(top, _mm_srli_si128(top, 8)), 8);
    bottom = _mm_srli_epi16(_mm_add_epi16(bottom, _mm_srli_si128(bottom, 8)), 8);
    __m128i both = _mm_mullo_epi16(_mm_unpacklo_epi64(top, bottom), kWeights[fy]);
    __m128i p = _mm_srli_epi16(_mm_add_epi16(both, _mm_srli_si128(both, 8)), 8);
    if (alpha != 256)
        p = _mm_srli_epi16(_mm_mullo_epi16(p, _mm_set1_epi16(static_cast<short>(alpha))), 8);
    const int pa = _mm_extract_epi16(p, 3);
    if (pa == 255) return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, zero)));
    __m128i dd = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
    dd = _mm_add_epi16(_mm_mullo_epi16(dd, _mm_set1_epi16(static_cast<short>(255 - pa))),
                       _mm_set1_epi16(128));
    dd = _mm_srli_epi16(_mm_add_epi16(dd, _mm_srli_epi16(dd, 8)), 8);
    return static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(p, dd), zero)));
}

// bilinearOver for two pixels side by side in the picture, each with its own
// texel quad and weights: the same arithmetic, so the same bits, with half the
// shuffles and one blend for both.
inline void bilinearOver2(const std::uint32_t* a0, const std::uint32_t* b0, std::ptrdiff_t stride,
                          std::uint32_t fxa, std::uint32_t fya, std::uint32_t fxb,
                          std::uint32_t fyb, std::uint32_t alpha, std::uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    auto row = [&](const std::uint32_t* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    };
    const __m128i wxa = kWeights[fxa], wxb = kWeights[fxb];
    __m128i ta = _mm_mullo_epi16(row(a0), wxa), ba = _mm_mullo_epi16(row(a0 + stride), wxa);
    __m128i tb = _mm_mullo_epi16(row(b0), wxb), bb = _mm_mullo_epi16(row(b0 + stride), wxb);
    // [top, bottom] of each pixel: the two texels of each row summed.
    __m128i ha =
        _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(ta, ba), _mm_unpackhi_epi64(ta, ba)), 8);
    __m128i hb =
        _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(tb, bb), _mm_unpackhi_epi64(tb, bb)), 8);
    ha = _mm_mullo_epi16(ha, kWeights[fya]);
    hb = _mm_mullo_epi16(hb, kWeights[fyb]);
    __m128i p =
        _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(ha, hb), _mm_unpackhi_epi64(ha, hb)), 8);
    if (alpha != 256)
        p = _mm_srli_epi16(_mm_mullo_epi16(p, _mm_set1_epi16(static_cast<short>(alpha))), 8);
    // Source over: an opaque source leaves (0 + 128 + 0) >> 8 = 0 of the picture,
    // a clear one the picture exactly, so neither needs a branch.
    __m128i pa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)),
                                     _MM_SHUFFLE(3, 3, 3, 3));
    __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), pa);
    __m128i dd = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), zero);
    dd = _mm_add_epi16(_mm_mullo_epi16(dd, inv), _mm_set1_epi16(128));
    dd = _mm_srli_epi16(_mm_add_epi16(dd, _mm_srli_epi16(dd, 8)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(_mm_add_epi16(p, dd), zero));
}

// The inside of a row, two pixels a step. Everything it needs comes by value,
// so nothing is reloaded after each store to the picture.
void interiorPairs(std::uint32_t* out, int pairs, const std::uint32_t* pixels,
                   std::ptrdiff_t stride, std::int64_t s, std::int64_t t, std::int64_t du,
                   std::int64_t dv, std::uint32_t alpha) {
    for (int k = 0; k < pairs; ++k, s += 2 * du, t += 2 * dv, out += 2) {
        const std::int64_t s1 = s + du, t1 = t + dv;
        bilinearOver2(pixels + (t >> 16) * stride + (s >> 16),
                      pixels + (t1 >> 16) * stride + (s1 >> 16), stride,
                      static_cast<std::uint32_t>((s >> 8) & 0xFF),
                      static_cast<std::uint32_t>((t >> 8) & 0xFF),
                      static_cast<std::uint32_t>((s1 >> 8) & 0xFF),
                      static_cast<std::uint32_t>((t1 >> 8) & 0xFF), alpha, out);
    }
}
#endif

#if defined(BC_BLIT_AVX2)
// interiorPairs four pixels a step, in AVX2: pixels a and c in the low and high
// halves of one register, b and d of another, each half worked out with
// bilinearOver2's arithmetic, so the bits are the same. The four sample
// positions step together in 32-bit lanes, which the caller makes sure hold
// them (level sides below 32768, steps below 2^28). Built for AVX2 alone; run
// only where the processor has it.
__attribute__((target("avx2"))) void interiorQuads(std::uint32_t* out, int quads,
                                                   const std::uint32_t* pixels,
                                                   std::ptrdiff_t stride, std::int64_t s,
                                                   std::int64_t t, std::int64_t du, std::int64_t dv,
                                                   std::uint32_t alpha) {
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    __m128i ss = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(s)),
                               _mm_mullo_epi32(_mm_set1_epi32(static_cast<int>(du)), steps));
    __m128i ts = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(t)),
                               _mm_mullo_epi32(_mm_set1_epi32(static_cast<int>(dv)), steps));
    const __m128i ssStep = _mm_set1_epi32(static_cast<int>(4 * du));
    const __m128i tsStep = _mm_set1_epi32(static_cast<int>(4 * dv));
    const __m128i rowWords = _mm_set1_epi32(static_cast<int>(stride));
    const __m128i fractionMask = _mm_set1_epi32(0xFF), weightSum = _mm_set1_epi32(256);
    // From the words (g f) of the four pixels: a's (or b's) weights in the low
    // half, c's (or d's) in the high one, each (g g g g f f f f) as kWeights has them.
    const __m256i pickAC = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                            8, 9, 8, 9, 8, 9, 8, 9, 10, 11, 10, 11, 10, 11, 10, 11);
    const __m256i pickBD =
        _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7,  //
                         12, 13, 12, 13, 12, 13, 12, 13, 14, 15, 14, 15, 14, 15, 14, 15);
    // Each pixel's alpha word in all four of its words.
    const __m256i pickAlphas =
        _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                         6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i alphas = _mm256_set1_epi16(static_cast<short>(alpha));
    const __m256i full = _mm256_set1_epi16(255), half = _mm256_set1_epi16(128);
    auto pair = [](const std::uint32_t* p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    };
    for (int k = 0; k < quads; ++k, out += 4) {
        alignas(16) std::int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_add_epi32(_mm_mullo_epi32(_mm_srli_epi32(ts, 16), rowWords),
                                      _mm_srli_epi32(ss, 16)));
        const __m128i fx = _mm_and_si128(_mm_srli_epi32(ss, 8), fractionMask);
        const __m128i fy = _mm_and_si128(_mm_srli_epi32(ts, 8), fractionMask);
        ss = _mm_add_epi32(ss, ssStep);
        ts = _mm_add_epi32(ts, tsStep);
        const std::uint32_t* a = pixels + at[0];
        const std::uint32_t* b = pixels + at[1];
        const std::uint32_t* c = pixels + at[2];
        const std::uint32_t* d = pixels + at[3];
        // Rows of texel pairs: a's and c's, b's and d's, tops and bottoms.
        const __m128i topAC = _mm_unpacklo_epi64(pair(a), pair(c));
        const __m128i bottomAC = _mm_unpacklo_epi64(pair(a + stride), pair(c + stride));
        const __m128i topBD = _mm_unpacklo_epi64(pair(b), pair(d));
        const __m128i bottomBD = _mm_unpacklo_epi64(pair(b + stride), pair(d + stride));
        // Sixteen clear texels leave the four pixels as they are.
        const __m128i any =
            _mm_or_si128(_mm_or_si128(topAC, bottomAC), _mm_or_si128(topBD, bottomBD));
        if (_mm_testz_si128(any, any)) continue;

        const __m256i wx = _mm256_broadcastsi128_si256(
            _mm_or_si128(_mm_sub_epi32(weightSum, fx), _mm_slli_epi32(fx, 16)));
        const __m256i wy = _mm256_broadcastsi128_si256(
            _mm_or_si128(_mm_sub_epi32(weightSum, fy), _mm_slli_epi32(fy, 16)));
        const __m256i wxAC = _mm256_shuffle_epi8(wx, pickAC);
        const __m256i wxBD = _mm256_shuffle_epi8(wx, pickBD);
        const __m256i ta = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(topAC), wxAC);
        const __m256i ba = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(bottomAC), wxAC);
        const __m256i tb = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(topBD), wxBD);
        const __m256i bb = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(bottomBD), wxBD);
        __m256i ha = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_unpacklo_epi64(ta, ba), _mm256_unpackhi_epi64(ta, ba)), 8);
        __m256i hb = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_unpacklo_epi64(tb, bb), _mm256_unpackhi_epi64(tb, bb)), 8);
        ha = _mm256_mullo_epi16(ha, _mm256_shuffle_epi8(wy, pickAC));
        hb = _mm256_mullo_epi16(hb, _mm256_shuffle_epi8(wy, pickBD));
        __m256i p = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_unpacklo_epi64(ha, hb), _mm256_unpackhi_epi64(ha, hb)), 8);
        if (alpha != 256) p = _mm256_srli_epi16(_mm256_mullo_epi16(p, alphas), 8);
        const __m256i pa = _mm256_shuffle_epi8(p, pickAlphas);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(pa, full)) == -1) {
            // Four opaque pixels cover the picture: nothing of it to blend.
            const __m256i packed = _mm256_packus_epi16(p, _mm256_setzero_si256());
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08)));
            continue;
        }
        __m256i dd = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out)));
        dd = _mm256_add_epi16(_mm256_mullo_epi16(dd, _mm256_sub_epi16(full, pa)), half);
        dd = _mm256_srli_epi16(_mm256_add_epi16(dd, _mm256_srli_epi16(dd, 8)), 8);
        const __m256i packed = _mm256_packus_epi16(_mm256_add_epi16(p, dd), _mm256_setzero_si256());
        // a, b in the low half's first eight bytes, c, d in the high half's.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08)));
    }
}

bool processorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The rows of a draw, clipped and checked by blitAffine. Written once and
// built twice: for AVX2 (where floor and ceil are single instructions and the
// four-pixel step inlines) and for any x86-64. Nothing in it rounds doubles
// differently in the two (AVX2 brings no fused multiply-add), so both give the
// same bits.
[[gnu::always_inline]] inline void drawRows(const PixelBuffer& dst, const SourceLevel& src,
                                            const DeviceToLevel& m, int clipX0, int clipY0,
                                            int clipX1, int clipY1, unsigned alpha, bool nearest,
                                            bool wide) {
    // Bilinear samples at (level - 0.5); a pixel shows when its sample touches
    // the rectangle, i.e. lies in (x0 - 1, x1) by (y0 - 1, y1). Nearest: in [x0, x1).
    const double off = nearest ? 0.0 : 0.5;
    const double loX = nearest ? src.x0 : src.x0 - 1.0, hiX = nearest ? src.x1 : src.x1;
    const double loY = nearest ? src.y0 : src.y0 - 1.0, hiY = nearest ? src.y1 : src.y1;
    constexpr double kOne = 65536.0;
    const std::int64_t du = static_cast<std::int64_t>(std::llround(m.xx * kOne));
    const std::int64_t dv = static_cast<std::int64_t>(std::llround(m.yx * kOne));
    const int w = src.x1 - src.x0, h = src.y1 - src.y0;

    auto texel = [&](std::int64_t i, std::int64_t j) -> std::uint32_t {
        if (static_cast<std::uint64_t>(i - src.x0) >= static_cast<std::uint64_t>(w) ||
            static_cast<std::uint64_t>(j - src.y0) >= static_cast<std::uint64_t>(h)) {
            return 0;
        }
        return src.pixels[j * src.strideWords + i];
    };

    const double inverseXx = 1.0 / m.xx, inverseYx = 1.0 / m.yx;
    for (int y = clipY0; y < clipY1; ++y) {
        const double cy = y + 0.5;
        // Sample coordinates along this row: s = a * x + bs, t = c * x + bt (x a pixel centre).
        const double bs = m.xy * cy + m.x0 - off, bt = m.yy * cy + m.y0 - off;
        double from = clipX0, to = clipX1;
        spanOf(m.xx, bs + m.xx * 0.5, loX, hiX, from, to);
        spanOf(m.yx, bt + m.yx * 0.5, loY, hiY, from, to);
        if (!(from < to)) continue;
        const int xStart = std::max(clipX0, static_cast<int>(std::floor(from)));
        const int xEnd = std::min(clipX1, static_cast<int>(std::ceil(to)));
        if (xStart >= xEnd) continue;

        // Pixels [xa, xb) sample four texels that all lie inside, so they need no
        // checks. The margin covers the drift of the fixed-point steps (each off by
        // at most half a step unit) along the row.
        int xa = xEnd, xb = xEnd;
        if (!nearest) {
            const double margin = 0.01 + (xEnd - xStart) / kOne;
            double inFrom = xStart, inTo = xEnd;
            roughSpanOf(m.xx, inverseXx, bs + m.xx * 0.5, src.x0 + margin, src.x1 - 1 - margin,
                        inFrom, inTo);
            roughSpanOf(m.yx, inverseYx, bt + m.yx * 0.5, src.y0 + margin, src.y1 - 1 - margin,
                        inFrom, inTo);
            if (inFrom < inTo) {
                xa = std::clamp(static_cast<int>(std::floor(inFrom)) + 1, xStart, xEnd);
                xb = std::clamp(static_cast<int>(std::ceil(inTo)), xa, xEnd);
            }
        }

        std::int64_t s =
            static_cast<std::int64_t>(std::llround((m.xx * (xStart + 0.5) + bs) * kOne));
        std::int64_t t =
            static_cast<std::int64_t>(std::llround((m.yx * (xStart + 0.5) + bt) * kOne));
        std::uint32_t* out = dst.pixels + static_cast<std::ptrdiff_t>(y) * dst.strideWords + xStart;
        // Any pixel, with checks: the edges, and every pixel of a nearest-sampled draw.
        auto general = [&](std::uint32_t* o, std::int64_t ss, std::int64_t tt) {
            const std::int64_t i = ss >> 16, j = tt >> 16;
            std::uint32_t p;
            if (nearest) {
                p = texel(i, j);
            } else {
                const std::uint32_t fx = static_cast<std::uint32_t>((ss >> 8) & 0xFF);
                const std::uint32_t fy = static_cast<std::uint32_t>((tt >> 8) & 0xFF);
                const std::uint32_t quad[4] = {texel(i, j), texel(i + 1, j), texel(i, j + 1),
                                               texel(i + 1, j + 1)};
#if defined(__SSE2__)
                if ((quad[0] | quad[1] | quad[2] | quad[3]) != 0)
                    *o = bilinearOver(quad, quad + 2, fx, fy, alpha, *o);
                return;
#else
                p = lerpArgb(lerpArgb(quad[0], quad[1], fx), lerpArgb(quad[2], quad[3], fx), fy);
#endif
            }
            if (alpha != 256) p = scaleArgb(p, alpha);
            if (p != 0) *o = over(p, *o);
        };
        int x = xStart;
        for (; x < xa; ++x, s += du, t += dv, ++out) general(out, s, t);
        const std::ptrdiff_t stride = src.strideWords;
#if defined(BC_BLIT_AVX2)
        if (const int quads = (xb - x) / 4; quads > 0 && wide) {
            interiorQuads(out, quads, src.pixels, stride, s, t, du, dv, alpha);
            x += 4 * quads, s += 4 * quads * du, t += 4 * quads * dv, out += 4 * quads;
        }
#else
        (void)wide;
#endif
#if defined(__SSE2__)
        if (const int pairs = (xb - x) / 2; pairs > 0) {
            interiorPairs(out, pairs, src.pixels, stride, s, t, du, dv, alpha);
            x += 2 * pairs, s += 2 * pairs * du, t += 2 * pairs * dv, out += 2 * pairs;
        }
#endif
        for (; x < xb; ++x, s += du, t += dv, ++out) {
            const std::uint32_t fx = static_cast<std::uint32_t>((s >> 8) & 0xFF);
            const std::uint32_t fy = static_cast<std::uint32_t>((t >> 8) & 0xFF);
            const std::uint32_t* r0 = src.pixels + (t >> 16) * stride + (s >> 16);
#if defined(__SSE2__)
            // Four clear texels leave the pixel as it is: the clear margins of
            // cut-out parts cost nothing.
            if ((load64(r0) | load64(r0 + stride)) == 0) continue;
            *out = bilinearOver(r0, r0 + stride, fx, fy, alpha, *out);
#else
            std::uint32_t p =
                lerpArgb(lerpArgb(r0[0], r0[1], fx), lerpArgb(r0[stride], r0[stride + 1], fx), fy);
            if (alpha != 256) p = scaleArgb(p, alpha);
            if (p != 0) *out = over(p, *out);
#endif
        }
        for (; x < xEnd; ++x, s += du, t += dv, ++out) general(out, s, t);
    }
}

#if defined(BC_BLIT_AVX2)
__attribute__((target("avx2"))) void drawRowsAvx2(const PixelBuffer& dst, const SourceLevel& src,
                                                  const DeviceToLevel& m, int clipX0, int clipY0,
                                                  int clipX1, int clipY1, unsigned alpha) {
    drawRows(dst, src, m, clipX0, clipY0, clipX1, clipY1, alpha, false, true);
}
#endif

void drawRowsAnyX86(const PixelBuffer& dst, const SourceLevel& src, const DeviceToLevel& m,
                    int clipX0, int clipY0, int clipX1, int clipY1, unsigned alpha, bool nearest) {
    drawRows(dst, src, m, clipX0, clipY0, clipX1, clipY1, alpha, nearest, false);
}

}  // namespace

void blitAffine(const PixelBuffer& dst, const SourceLevel& src, const DeviceToLevel& m, int clipX0,
                int clipY0, int clipX1, int clipY1, unsigned alpha, bool nearest,
                BlitVectors vectors) {
    clipX0 = std::max(clipX0, 0), clipY0 = std::max(clipY0, 0);
    clipX1 = std::min(clipX1, dst.width), clipY1 = std::min(clipY1, dst.height);
    if (clipX0 >= clipX1 || clipY0 >= clipY1 || alpha == 0 || src.x0 >= src.x1 || src.y0 >= src.y1)
        return;
    alpha = std::min(alpha, 256u);
#if defined(BC_BLIT_AVX2)
    // The four-pixel step keeps sample positions (level coordinates in 16.16)
    // and four steps of them in 32-bit lanes.
    if (vectors == BlitVectors::Widest && processorHasAvx2() && !nearest && src.x1 < 32768 &&
        src.y1 < 32768 && src.strideWords < 65536 && std::fabs(m.xx) < 4096.0 &&
        std::fabs(m.yx) < 4096.0) {
        drawRowsAvx2(dst, src, m, clipX0, clipY0, clipX1, clipY1, alpha);
        return;
    }
#else
    (void)vectors;
#endif
    drawRowsAnyX86(dst, src, m, clipX0, clipY0, clipX1, clipY1, alpha, nearest);
}

}  // namespace bc::render_detail
