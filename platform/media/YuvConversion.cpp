/*
 * Turns packed 4-byte pixels into I420 through libyuv, from either byte order. Both I420
 * converters end in one shared routine, which first scales into the caller's scratch buffer when
 * the sizes differ, then picks the conversion by channel order. The reordering to RGBA bypasses
 * that routine and keeps the picture's size. No state lives here between calls; the caller owns
 * every buffer.
 */
#include "platform/media/YuvConversion.h"

#include <bit>

#include <libyuv/convert.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/scale_argb.h>

namespace bc {

namespace {

enum class Order { Rgba, Argb };

void toI420(const std::uint8_t* px, int width, int height, int stride, Order order,
            std::uint8_t* i420, int outWidth, int outHeight, std::vector<std::uint8_t>& scratch) {
    if (width != outWidth || height != outHeight) {
        // The channel order does not matter to a scaler of 4-byte pixels.
        scratch.resize(static_cast<std::size_t>(outWidth) * outHeight * 4);
        libyuv::ARGBScale(px, stride, width, height, scratch.data(), outWidth * 4, outWidth,
                          outHeight, libyuv::kFilterBox);
        // From here the source is the scaled copy, so scratch must not be resized before the
        // conversion has read it.
        px = scratch.data();
        stride = outWidth * 4;
    }
    // The planes lie back to back: at 540 × 960, U starts at byte 518400 and V at 648000, 777600
    // bytes in all. The output sizes must be even, because libyuv rounds halved sizes up while
    // these offsets round them down.
    std::uint8_t* y = i420;
    std::uint8_t* u = y + static_cast<std::size_t>(outWidth) * outHeight;
    std::uint8_t* v = u + static_cast<std::size_t>(outWidth / 2) * (outHeight / 2);
    // libyuv names formats by their 32-bit word: bytes R, G, B, A are its "ABGR",
    // little-endian 0xAARRGGBB words (bytes B, G, R, A) its "ARGB".
    if (order == Order::Rgba)
        libyuv::ABGRToI420(px, stride, y, outWidth, u, outWidth / 2, v, outWidth / 2, outWidth,
                           outHeight);
    else
        libyuv::ARGBToI420(px, stride, y, outWidth, u, outWidth / 2, v, outWidth / 2, outWidth,
                           outHeight);
}

const std::uint8_t* wordBytes(const std::uint32_t* argb) {
    static_assert(std::endian::native == std::endian::little,
                  "0xAARRGGBB words are libyuv's ARGB only on little-endian machines");
    return reinterpret_cast<const std::uint8_t*>(argb);
}

}  // namespace

void rgbaToI420(const std::uint8_t* rgba, int width, int height, int stride, std::uint8_t* i420,
                int outWidth, int outHeight, std::vector<std::uint8_t>& scratch) {
    toI420(rgba, width, height, stride, Order::Rgba, i420, outWidth, outHeight, scratch);
}

void argbToI420(const std::uint32_t* argb, int width, int height, int strideWords,
                std::uint8_t* i420, int outWidth, int outHeight,
                std::vector<std::uint8_t>& scratch) {
    // The stride arrives in words and libyuv counts bytes, hence the × 4.
    toI420(wordBytes(argb), width, height, strideWords * 4, Order::Argb, i420, outWidth,
           outHeight, scratch);
}

void argbToRgba(const std::uint32_t* argb, int width, int height, int strideWords,
                std::vector<std::uint8_t>& rgba) {
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    libyuv::ARGBToABGR(wordBytes(argb), strideWords * 4, rgba.data(), width * 4, width, height);
}

}  // namespace bc
