#pragma once
// A 2D image in memory: what the app reads and writes pixel by pixel, and what
// the renderer draws after apply() has "uploaded" it.
//
// Pixel coordinates count rows from the BOTTOM: pixel (0, 0) is the bottom-left
// corner and getPixels() returns the bottom row first. The uploaded copy the
// renderer reads (uploadedLevel) is premultiplied ARGB32 with rows from the top,
// ready to wrap in a Cairo image surface.
//
// Main thread only, like every engine object. Textures are shared by
// std::shared_ptr (materials, sprites); they do not copy.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/image/Color32.h"

namespace bc {

enum class TextureFormat {
    RGBA32,  // 8 bits per channel with alpha
    RGB24,   // 8 bits per channel, no alpha: every pixel reads alpha 255
};

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat, Mirror };

// How a loader makes a texture.
struct TextureOptions {
    bool mipmaps = true;   // keep a box-filtered mip chain, rebuilt by apply()
    bool readable = true;  // the app may read and write the pixels
};

// One level of the uploaded image: premultiplied alpha, native-endian
// 0xAARRGGBB words (CAIRO_FORMAT_ARGB32), rows from the TOP, no row padding —
// what cairo_image_surface_create_for_data takes as it is (a source surface is
// only read, so casting the const away for it is safe).
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    int strideBytes() const { return width * 4; }
};

class Texture {
  public:
    // Limits on either side and on the pixel count; decoders refuse larger images.
    static constexpr int kMaxSide = 32768;
    static constexpr std::int64_t kMaxPixels = 100'000'000;

    // A texture of transparent black (opaque black for RGB24), not yet uploaded.
    // Throws std::invalid_argument for a side below 1 or beyond the limits.
    explicit Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                     bool mipmaps = true, bool readable = true);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool hasMipmaps() const { return mipmaps_; }
    bool isReadable() const { return readable_; }
    // Levels of the full chain down to 1x1, or 1 without mipmaps.
    int mipmapCount() const;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    // --- Pixel access (readable textures only; otherwise a logged error and nothing).
    // Coordinates outside the texture are clamped or wrapped by wrapMode.
    std::optional<Color32> getPixel(int x, int y) const;
    // Every pixel, bottom row first.
    std::vector<Color32> getPixels() const;
    // A block, bottom row first; empty and logged when the block leaves the texture.
    std::vector<Color32> getPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Writes outside the texture are ignored. RGB24 textures keep alpha 255.
    bool setPixel(int x, int y, Color32 color);
    // `pixels` must hold width*height (or blockWidth*blockHeight) colours, bottom row
    // first; otherwise nothing changes and false is returned with a logged error.
    bool setPixels(std::span<const Color32> pixels);
    bool setPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels);
    // The pixels in place, bottom row first, for fast loops; empty (and logged) when
    // not readable. Valid until the next reinitialize or apply(..., true).
    std::span<Color32> pixelData();
    std::span<const Color32> pixelData() const;

    // New size (and format / mip setting); the contents become transparent black
    // and the upload is dropped until the next apply(). False, logged and unchanged
    // for a size beyond the limits.
    bool reinitialize(int width, int height);
    bool reinitialize(int width, int height, TextureFormat format, bool mipmaps);
    bool resize(int width, int height) { return reinitialize(width, height); }

    // Uploads the pixels: rebuilds level 0 (and, with updateMipmaps, the mip chain)
    // and bumps version(). makeNoLongerReadable frees the app's copy for good.
    void apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // For decoders: takes `pixels` (bottom row first, width*height of them) as the
    // new contents, sets size and format, and uploads — whatever the readable flag.
    void adopt(int width, int height, TextureFormat format, std::vector<Color32> pixels);

    // --- The renderer's side. It reads the upload whatever the readable flag says.
    // Changes with every apply(); never repeats across textures, so a renderer can
    // cache by (texture, version). 0 before the first upload.
    std::uint64_t version() const { return version_; }
    // 0 before the first apply(), then 1 or mipmapCount().
    int uploadedLevelCount() const { return static_cast<int>(levels_.size()); }
    // Level i of the upload, 0 the full size. i must be below uploadedLevelCount().
    const MipLevel& uploadedLevel(int i) const;

  private:
    bool checkReadable(const char* what) const;
    bool blockInside(int x, int y, int w, int h) const;
    void rebuildLevels(bool updateMipmaps);

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipmaps_ = true;
    bool readable_ = true;
    std::vector<Color32> pixels_;  // the app's copy, bottom row first
    std::vector<MipLevel> levels_;
    std::uint64_t version_ = 0;
};

// True when width x height fits the texture limits.
bool textureSizeAllowed(std::int64_t width, std::int64_t height);

}  // namespace bc
