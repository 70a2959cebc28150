#pragma once
// RGBA8 pictures to the encoder's planar yuv420p (I420), with BT.601
// limited-range colours (what the file is tagged with), scaled on the way when
// the sizes differ. libyuv's SIMD paths do this about ten times faster than
// swscale, which matters on two cores.

#include <cstdint>
#include <vector>

namespace bc {

// Bytes of an I420 picture: the Y plane, then U, then V (each a quarter).
inline std::size_t i420Size(int width, int height) {
    return static_cast<std::size_t>(width) * height +
           2 * (static_cast<std::size_t>(width / 2) * (height / 2));
}

// Converts `rgba` (width × height, rows `stride` bytes apart, top-down) into
// `i420` (outWidth × outHeight, both even, i420Size bytes). `scratch` holds the
// scaled picture when the sizes differ; keep it between calls to reuse it.
void rgbaToI420(const std::uint8_t* rgba, int width, int height, int stride, std::uint8_t* i420,
                int outWidth, int outHeight, std::vector<std::uint8_t>& scratch);
// The same from native-endian 0xAARRGGBB words (rows `strideWords` apart):
// the same colours to the bit, without reordering the picture first.
void argbToI420(const std::uint32_t* argb, int width, int height, int strideWords,
                std::uint8_t* i420, int outWidth, int outHeight,
                std::vector<std::uint8_t>& scratch);
// 0xAARRGGBB words into RGBA bytes (`rgba` is resized to width × height × 4).
void argbToRgba(const std::uint32_t* argb, int width, int height, int strideWords,
                std::vector<std::uint8_t>& rgba);

}  // namespace bc
