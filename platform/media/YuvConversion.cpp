#include "platform/media/YuvConversion.h"

#include <libyuv/convert.h>
#include <libyuv/scale_argb.h>

namespace bc {

void rgbaToI420(const std::uint8_t* rgba, int width, int height, int stride, std::uint8_t* i420,
                int outWidth, int outHeight, std::vector<std::uint8_t>& scratch) {
    if (width != outWidth || height != outHeight) {
        // The channel order does not matter to a scaler of 4-byte pixels.
        scratch.resize(static_cast<std::size_t>(outWidth) * outHeight * 4);
        libyuv::ARGBScale(rgba, stride, width, height, scratch.data(), outWidth * 4, outWidth,
                          outHeight, libyuv::kFilterBox);
        rgba = scratch.data();
        stride = outWidth * 4;
    }
    std::uint8_t* y = i420;
    std::uint8_t* u = y + static_cast<std::size_t>(outWidth) * outHeight;
    std::uint8_t* v = u + static_cast<std::size_t>(outWidth / 2) * (outHeight / 2);
    // libyuv names formats by their 32-bit word: bytes R, G, B, A are its "ABGR".
    libyuv::ABGRToI420(rgba, stride, y, outWidth, u, outWidth / 2, v, outWidth / 2, outWidth,
                       outHeight);
}

}  // namespace bc
