#pragma once
// PNG and JPEG bytes to textures and back. JPEGs come out upright by their EXIF
// orientation. Images beyond the texture limits (Texture::kMaxSide a side,
// Texture::kMaxPixels in all), and files too short to hold the frame they
// declare, are refused before anything of their size is allocated; PNG chunks
// beyond a few MB are refused and its unused metadata chunks skipped unread.
// A JPEG whose data runs out or does not decode is refused, never padded grey.
// Every failure is a logged line and an empty result, never a throw.
// Decoding may run on any thread; the results are the caller's alone.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/image/Texture.h"

namespace bc {

// Decodes into `into`: its size and format become the image's (RGBA32 when the
// image has alpha, RGB24 otherwise), its mip and readable settings stay, and it
// is uploaded. On failure `into` is left as it was and false is returned.
bool decodeImageInto(std::span<const std::uint8_t> bytes, Texture& into);

// A new texture of the image, or null. `label` names the source in log lines.
std::shared_ptr<Texture> decodeImage(std::span<const std::uint8_t> bytes,
                                     TextureOptions options = {}, std::string_view label = "image");

// The image with its longer side scaled down to at most maxSize (0 or less: as
// it is), area-filtered; large JPEGs decode at 1/2, 1/4 or 1/8 first.
std::shared_ptr<Texture> decodeImageScaled(std::span<const std::uint8_t> bytes, int maxSize,
                                           TextureOptions options = {},
                                           std::string_view label = "image");

// PNG bytes of a readable texture: RGB for RGB24, RGBA for RGBA32, top row
// first as PNG wants. Empty (and logged) for a texture that is not readable.
std::vector<std::uint8_t> encodePng(const Texture& texture);

}  // namespace bc
