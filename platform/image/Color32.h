#pragma once
// An 8-bit-per-channel colour, laid out in memory as the bytes r, g, b, a —
// the order the PNG and JPEG decoders write, so pixel rows copy without
// reshuffling.

#include <cstdint>

namespace bc {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Color32&, const Color32&) = default;
};

static_assert(sizeof(Color32) == 4, "Color32 rows are copied as packed RGBA bytes");

}  // namespace bc
