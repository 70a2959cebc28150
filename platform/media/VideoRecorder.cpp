/*
 * The fallback for recorders without an ARGB path of their own: it repacks the picture without row
 * padding, then calls commitFrame().
 */
#include "platform/media/VideoRecorder.h"

#include <vector>

#include "platform/media/YuvConversion.h"

namespace bc {

bool VideoRecorder::commitFrameArgb(const std::uint32_t* argb, int width, int height,
                                    int strideWords, std::int64_t timestampNs) {
    // Bad input goes on as a null picture, leaving the refusal to commitFrame().
    if (!argb || width < 1 || height < 1 || strideWords < width)
        return commitFrame(nullptr, width, height, strideWords * 4, timestampNs);
    std::vector<std::uint8_t> rgba;
    argbToRgba(argb, width, height, strideWords, rgba);
    return commitFrame(rgba.data(), width, height, width * 4, timestampNs);
}

}  // namespace bc
