#pragma once
// Internal to bc_image: what the PNG and JPEG decoders hand to the codec and the
// file loader, before orientation and the flip to rows from the bottom.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/image/Color32.h"

namespace bc::image_detail {

struct DecodedImage {
    int width = 0;
    int height = 0;
    int sourceWidth = 0;  // as the file declares it, before any DCT scaling
    int sourceHeight = 0;
    bool hasAlpha = false;
    int orientation = 1;          // EXIF orientation 1..8 (1 when absent or unreadable)
    std::vector<Color32> pixels;  // rows from the TOP, as stored in the file
};

// The outcome of a decode: an image, or a reason for the log.
struct DecodeResult {
    bool ok = false;
    std::string error;
    DecodedImage image;
};

enum class ImageKind { Unknown, Png, Jpeg };
ImageKind sniffImageKind(std::span<const std::uint8_t> bytes);

// Refuses (with a reason) sizes beyond the texture limits, before any large allocation.
bool checkDeclaredSize(std::int64_t width, std::int64_t height, std::string& error);

DecodeResult decodePng(std::span<const std::uint8_t> bytes);

// JPEG decode, scaled by the decoder's DCT scaling to at least `minLongSide` on
// the longer side when that saves work (0: full size). EXIF orientation is read
// but not applied.
DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes, int minLongSide);

// PNG bytes of `rows` (height of them, each `width` colours), with or without
// the alpha byte; empty and `error` set on failure.
std::vector<std::uint8_t> encodePngRows(const Color32* const* rows, int width, int height,
                                        bool withAlpha, std::string& error);

// EXIF orientation (1..8) of an APP1 payload that starts with "Exif\0\0"; 1 when
// the block has no usable orientation.
int exifOrientation(std::span<const std::uint8_t> app1);

// The displayed size of an image stored as width x height with `orientation`.
void orientedSize(int width, int height, int orientation, int& outWidth, int& outHeight);

// The image turned upright as `orientation` asks and laid out with rows from the
// BOTTOM, as textures keep them.
std::vector<Color32> orientToTextureRows(std::vector<Color32> pixels, int width, int height,
                                         int orientation);

// Area (box) resampling to a smaller or equal size; alpha images are averaged
// premultiplied so transparent texels do not bleed their colour.
std::vector<Color32> areaResample(const std::vector<Color32>& src, int srcWidth, int srcHeight,
                                  int dstWidth, int dstHeight, bool hasAlpha);

}  // namespace bc::image_detail
