/*
 * Turns encoded image bytes into texture pixels, and a readable texture back into PNG bytes. Every
 * decode here runs through decodeUpright, which picks a decoder by the leading bytes, shrinks the
 * result when a maximum side is given, then applies the orientation. The pixels stay in local
 * buffers until all of that has succeeded, and only then does adopt move them into a new or given
 * texture. Errors travel up as a string or an exception and become a log line where the texture is
 * handled.
 */
#include "platform/image/ImageCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/image/DecodedImage.h"

namespace bc {
namespace image_detail {

// The length is tested before any byte is read, so empty or short input falls through to Unknown.
ImageKind sniffImageKind(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return ImageKind::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImageKind::Jpeg;
    return ImageKind::Unknown;
}

// The decoders call this once the header is read and before they size their pixel buffers. The
// 64-bit parameters take the libraries' unsigned 32-bit sizes without a change of sign. `error` is
// written only on refusal.
bool checkDeclaredSize(std::int64_t width, std::int64_t height, std::string& error) {
    if (textureSizeAllowed(width, height)) return true;
    error = "image of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels is beyond the limit (" + std::to_string(Texture::kMaxSide) + " a side, " +
            std::to_string(Texture::kMaxPixels) + " pixels); refused";
    return false;
}

}  // namespace image_detail

namespace {

using namespace image_detail;

// An image as a texture takes it: upright, rows from the bottom.
struct UprightImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<Color32> pixels;
};

// Decodes, scales down to maxSize when it asks for that, and turns the result
// upright. False with `error` on failure.
bool decodeUpright(std::span<const std::uint8_t> bytes, int maxSize, UprightImage& out,
                   std::string& error) {
    DecodeResult decoded;
    switch (sniffImageKind(bytes)) {
        case ImageKind::Png:
            decoded = decodePng(bytes);
            break;
        case ImageKind::Jpeg:
            // The decoder keeps the longer side at or above this value, so the exact size is still
            // reached by shrinking. A negative maxSize becomes 0, meaning full size.
            decoded = decodeJpeg(bytes, maxSize > 0 ? maxSize : 0);
            break;
        case ImageKind::Unknown:
            error = bytes.empty() ? "no data" : "not a PNG or JPEG image";
            return false;
    }
    if (!decoded.ok) {
        error = decoded.error;
        return false;
    }
    DecodedImage& image = decoded.image;

    // The target comes from the declared size, not from what the DCT scaling
    // happened to give, so every path lands on the same size.
    int targetWidth = image.width;
    int targetHeight = image.height;
    const int longSide = std::max(image.sourceWidth, image.sourceHeight);
    if (maxSize > 0 && longSide > maxSize) {
        // For a 4000x3000 JPEG and maxSize 1024, the decoder stops at 1/2 (1/4 would give 1000,
        // too small) and returns 2000x1500. Here scale is 0.256 and the target 1024x768, which
        // areaResample then produces. With maxSize 1000 the 1/4 decode is already 1000x750 and no
        // resampling follows.
        double scale = static_cast<double>(maxSize) / longSide;
        targetWidth = image.sourceWidth >= image.sourceHeight
                          ? maxSize
                          : std::max(1, static_cast<int>(std::lround(image.sourceWidth * scale)));
        // The longer side is set to maxSize directly, free of rounding. The shorter is kept at 1
        // or more: 5000x2 at maxSize 100 would otherwise round 0.04 down to a height of 0.
        targetHeight = image.sourceHeight > image.sourceWidth
                           ? maxSize
                           : std::max(1, static_cast<int>(std::lround(image.sourceHeight * scale)));
    }
    if (targetWidth != image.width || targetHeight != image.height) {
        image.pixels = areaResample(image.pixels, image.width, image.height, targetWidth,
                                    targetHeight, image.hasAlpha);
        image.width = targetWidth;
        image.height = targetHeight;
    }
    // Scaling comes before turning, so fewer pixels are moved; a quarter turn swaps the sides but
    // leaves the longer one the same length. `image` keeps its stored size, which
    // orientToTextureRows needs, while `out` gets the displayed one.
    orientedSize(image.width, image.height, image.orientation, out.width, out.height);
    out.pixels =
        orientToTextureRows(std::move(image.pixels), image.width, image.height, image.orientation);
    out.hasAlpha = image.hasAlpha;
    return true;
}

std::shared_ptr<Texture> decodeToTexture(std::span<const std::uint8_t> bytes, int maxSize,
                                         TextureOptions options, std::string_view label) {
    // The try covers the decode, the resampling and the making of the texture, so an allocation
    // that fails in one of them ends as null.
    try {
        UprightImage image;
        std::string error;
        if (!decodeUpright(bytes, maxSize, image, error)) {
            logError("Image decode failed (" + std::string(label) + "): " + error);
            return nullptr;
        }
        // Made at 1x1 so the decoded pixels are not allocated twice.
        auto texture = std::make_shared<Texture>(1, 1, TextureFormat::RGBA32, options.mipmaps,
                                                 options.readable);
        // The pixels are four bytes each in both cases; the format records whether the alpha byte
        // carries meaning.
        texture->adopt(image.width, image.height,
                       image.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24,
                       std::move(image.pixels));
        return texture;
    } catch (const std::exception& e) {  // out of memory, mostly
        logError("Image decode failed (" + std::string(label) + "): " + e.what());
        return nullptr;
    }
}

}  // namespace

bool decodeImageInto(std::span<const std::uint8_t> bytes, Texture& into) {
    const std::string label = into.name.empty() ? std::string("texture") : into.name;
    try {
        // Decoding goes to a local image, and `into` is first touched by adopt, after every step
        // that can reject the data.
        UprightImage image;
        std::string error;
        if (!decodeUpright(bytes, 0, image, error)) {
            logError("Image decode failed (" + label + "): " + error);
            return false;
        }
        into.adopt(image.width, image.height,
                   image.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24,
                   std::move(image.pixels));
        return true;
    } catch (const std::exception& e) {  // out of memory, mostly
        logError("Image decode failed (" + label + "): " + e.what());
        return false;
    }
}

std::shared_ptr<Texture> decodeImage(std::span<const std::uint8_t> bytes, TextureOptions options,
                                     std::string_view label) {
    return decodeToTexture(bytes, 0, options, label);
}

std::shared_ptr<Texture> decodeImageScaled(std::span<const std::uint8_t> bytes, int maxSize,
                                           TextureOptions options, std::string_view label) {
    return decodeToTexture(bytes, maxSize, options, label);
}

std::vector<std::uint8_t> encodePng(const Texture& texture) {
    if (!texture.isReadable()) {
        logError("Texture '" + texture.name + "' is not readable: encodePng refused");
        return {};
    }
    std::span<const Color32> pixels = texture.pixelData();
    const int width = texture.width();
    const int height = texture.height();
    try {
        // PNG rows run from the top; the texture's from the bottom.
        std::vector<const Color32*> rows(static_cast<std::size_t>(height));
        // Only pointers are reordered, no pixel is copied. With a height of 3, rows[0] points at
        // texture row 2, rows[1] at row 1 and rows[2] at row 0.
        for (int y = 0; y < height; ++y)
            rows[static_cast<std::size_t>(y)] =
                &pixels[static_cast<std::size_t>(height - 1 - y) * width];
        std::string error;
        std::vector<std::uint8_t> png = encodePngRows(
            rows.data(), width, height, texture.format() == TextureFormat::RGBA32, error);
        // encodePngRows signals failure by an empty vector, so that is what is tested here; the
        // same empty vector goes back to the caller.
        if (png.empty()) logError("PNG encode failed (" + texture.name + "): " + error);
        return png;
    } catch (const std::exception& e) {
        logError("PNG encode failed (" + texture.name + "): " + e.what());
        return {};
    }
}

}  // namespace bc
