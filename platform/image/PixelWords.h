#pragma once
// Whole rows of 32-bit pixels, for the copies between the app's RGBA bytes and
// the renderer's ARGB words. On a little-endian machine an opaque pixel is the
// same word in both with red and blue swapped, so such rows need no per-pixel
// branch, and the compiler vectorises them.

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bc::pixel_words {

// A word that may alias Color32 rows (four bytes each).
using Word = std::uint32_t __attribute__((may_alias));

inline constexpr bool kSwapIsEnough = std::endian::native == std::endian::little;

// True when every one of the n words has alpha 255 in its top byte (ARGB words,
// or RGBA bytes read as little-endian words).
inline bool allOpaque(const Word* p, int n) {
    int i = 0;
#if defined(__SSE2__)
    __m128i all4 = _mm_set1_epi32(-1);
    for (; i + 4 <= n; i += 4)
        all4 = _mm_and_si128(all4, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(all4, 24), _mm_set1_epi32(0xFF))) &
         0xFFFF) != 0xFFFF)
        return false;
#endif
    std::uint32_t all = 0xFFFFFFFFu;
    for (; i < n; ++i) all &= p[i];
    return (all >> 24) == 0xFFu;
}

// out[i] = in[i] with bytes 0 and 2 exchanged.
inline void swapRedBlue(const Word* in, Word* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i q = _mm_or_si128(_mm_and_si128(p, keep),
                                       _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                                    _mm_slli_epi32(_mm_and_si128(p, low), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), q);
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t p = in[i];
        out[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
}

}  // namespace bc::pixel_words
