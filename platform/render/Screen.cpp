/*
 * Copies the picture returned by frame() into textures or byte buffers, turning premultiplied
 * words stored top row first into straight-alpha colours. readPixels() clips a rectangle and
 * writes it bottom row first; captureTexture() fills a new texture of the screen's size through
 * it, then applies it. readRgba() works alone and keeps the top-first order. Opaque pixels only
 * have their bytes reordered, while the others pass through unpack().
 */
#include "platform/render/Screen.h"

#include "platform/image/PixelWords.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace bc {
namespace {

// The byte reorder below writes a word whose memory order is r, g, b, a.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Straight-alpha colour of one premultiplied word.
inline Color32 unpack(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // Alpha 0 would divide by zero and alpha 255 changes nothing, so both keep their channels as
    // stored. Adding a / 2 rounds to nearest: r = 64 at a = 128 gives (16320 + 64) / 128 = 128.
    // The min stops a channel larger than its alpha from wrapping in the byte cast.
    if (a != 255 && a != 0) {
        r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
}

// Float pixel coordinate to int, truncated toward zero and saturated.
inline long long truncPixel(float v) {
    // NaN and infinity have no integer value to cast to; as 0, an infinite width counts as an
    // empty source.
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(std::clamp(v, -1.0e9f, 1.0e9f));
}

}  // namespace

bool Screen::readPixels(Texture& into, const Rect& source, int destX, int destY) const {
    if (!into.isReadable()) {
        logError("readPixels: the texture '" + into.name + "' is not readable");
        return false;
    }
    FrameView f = frame();
    long long sx = truncPixel(source.x), sy = truncPixel(source.y);
    long long sw = truncPixel(source.width), sh = truncPixel(source.height);
    // Tested after truncation, so a width of 0.9 is already 0 and is refused.
    if (sw <= 0 || sh <= 0) {
        logWarning("readPixels: empty source rectangle");
        return false;
    }
    if (sx < 0 || sy < 0 || sx + sw > f.width || sy + sh > f.height) {
        logWarning("readPixels: source (" + std::to_string(sx) + ", " + std::to_string(sy) + ", " +
                   std::to_string(sw) + ", " + std::to_string(sh) + ") reaches outside the " +
                   std::to_string(f.width) + "x" + std::to_string(f.height) +
                   " screen; copying the part inside");
    }
    // Walk the source rectangle; keep texels inside both the screen and the texture.
    long long x0 = std::max<long long>({sx, 0, sx - destX});
    // The last term is the texture's lower edge in screen rows: sy = 10 with destY = -4 starts at
    // row 14, which lands on texel row 0.
    long long y0 = std::max<long long>({sy, 0, sy - destY});
    long long x1 = std::min<long long>({sx + sw, f.width, sx + (into.width() - destX)});
    // With sy = 10, sh = 50, destY = 80 and a texture 100 high, this stops at row 30, so only the
    // lowest 20 rows are copied.
    long long y1 = std::min<long long>({sy + sh, f.height, sy + (into.height() - destY)});
    if (x0 >= x1 || y0 >= y1 || !f.argb) {
        logWarning("readPixels: nothing of the source lands inside the screen and the texture");
        return false;
    }
    std::span<Color32> texels = into.pixelData();
    const int tw = into.width();
    const bool keepAlpha = into.format() == TextureFormat::RGBA32;
    for (long long y = y0; y < y1; ++y) {
        // y counts from the bottom but the frame's rows start at the top, so y = 0 reads row
        // height - 1.
        const std::uint32_t* row =
            f.argb + static_cast<std::size_t>(f.height - 1 - y) * f.strideWords;
        Color32* out =
            texels.data() + static_cast<std::size_t>(y - sy + destY) * tw + (x0 - sx + destX);
        const int n = static_cast<int>(x1 - x0);
        const auto* in = reinterpret_cast<const pixel_words::Word*>(row + x0);
        // One pixel that is not opaque sends the whole row to the loop below. keepAlpha does not
        // matter on the opaque paths, as alpha is 255 either way.
        if (pixel_words::kSwapIsEnough && pixel_words::allOpaque(in, n)) {
            // A rendered screen is opaque: the whole row is a byte swap.
            pixel_words::swapRedBlue(in, reinterpret_cast<pixel_words::Word*>(out), n);
            continue;
        }
        for (long long x = x0; x < x1; ++x, ++out) {
            const std::uint32_t p = row[x];
            // For example, 0xFF112233 becomes 0xFF332211, which little-endian memory holds as 11
            // 22 33 FF: r, g, b, a.
            if (kLittleEndian && (p >> 24) == 255) {
                // Opaque, as a rendered screen is: reorder the bytes, nothing to divide.
                const std::uint32_t rgba =
                    (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
                std::memcpy(static_cast<void*>(out), &rgba, sizeof rgba);
                continue;
            }
            Color32 c = unpack(p);
            // The colour has already been divided by its alpha, so 0x80800000 is stored as full
            // red, not as the darker premultiplied value.
            if (!keepAlpha) c.a = 255;
            *out = c;
        }
    }
    return true;
}

std::shared_ptr<Texture> Screen::captureTexture(TextureFormat format, bool mipmaps) const {
    FrameView f = frame();
    if (f.width <= 0 || f.height <= 0) {
        logError("captureTexture: the screen has no picture");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(f.width, f.height, format, mipmaps, true);
    readPixels(*texture, Rect(0, 0, static_cast<float>(f.width), static_cast<float>(f.height)), 0,
               0);
    // Has to follow the copy, since the new pixels are drawn only once applied.
    texture->apply(mipmaps);
    return texture;
}

void Screen::readRgba(std::vector<std::uint8_t>& out) const {
    FrameView f = frame();
    // Widening before multiplying keeps the byte count from overflowing int. A frame with no
    // pixels leaves the buffer empty.
    out.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height) * 4);
    std::uint8_t* o = out.data();
    for (int y = 0; y < f.height; ++y) {
        // Rows are stepped by strideWords, not width, since the frame may have padding between
        // them; the output is packed tightly.
        const std::uint32_t* row = f.argb + static_cast<std::size_t>(y) * f.strideWords;
        for (int x = 0; x < f.width; ++x, o += 4) {
            const std::uint32_t p = row[x];
            if (kLittleEndian && (p >> 24) == 255) {
                const std::uint32_t rgba =
                    (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
                std::memcpy(o, &rgba, sizeof rgba);
                continue;
            }
            Color32 c = unpack(p);
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
        }
    }
}

}  // namespace bc
