#pragma once
// Internal to bc_render: composites a rectangle of a texture level onto the
// picture through an affine map, with bilinear (or nearest) sampling and
// alpha blending. Used for turned quads, which Cairo would draw through a
// polygon mask and a per-pixel transformed fetch at several times the cost.
// Texels outside the rectangle read transparent, so edges come out smooth.

#include <cstdint>

namespace bc::render_detail {

struct PixelBuffer {
    std::uint32_t* pixels;  // premultiplied 0xAARRGGBB, rows from the top
    int width, height, strideWords;
};

struct SourceLevel {
    const std::uint32_t* pixels;  // premultiplied 0xAARRGGBB, rows from the top
    int strideWords;
    // The texels drawn: columns [x0, x1), rows [y0, y1) of the level.
    int x0, y0, x1, y1;
};

// Maps a device point (pixel centres at +0.5) to level coordinates (texel
// centres at +0.5): level = (xx * x + xy * y + x0, yx * x + yy * y + y0).
struct DeviceToLevel {
    double xx, yx, xy, yy, x0, y0;
};

// Which vector code draws the inside of rows: the widest this processor has, or
// SSE2's, which every x86-64 has. Both give the same bits.
enum class BlitVectors { Widest, Sse2 };

// Draws into `dst` within the device rectangle [clipX0, clipX1) x [clipY0, clipY1).
// `alpha` scales the source (0..256).
void blitAffine(const PixelBuffer& dst, const SourceLevel& src, const DeviceToLevel& map,
                int clipX0, int clipY0, int clipX1, int clipY1, unsigned alpha, bool nearest,
                BlitVectors vectors = BlitVectors::Widest);

}  // namespace bc::render_detail
