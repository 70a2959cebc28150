/*
 * Holds an image twice: as editable RGBA pixels, rows from the bottom, and as a chain of
 * premultiplied ARGB levels, rows from the top, which the renderer reads. Edits touch only the
 * first copy; apply or adopt converts it into level 0, halves that into the smaller levels when
 * mipmaps are on, and stamps a new version. So a write stays out of the levels until apply runs. A
 * texture that is not readable drops its RGBA copy at that point and keeps only the levels.
 */
#include "platform/image/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Log.h"
#include "platform/image/PixelWords.h"

namespace bc {
namespace {

// One counter for every texture, so a (texture, version) pair never repeats,
// even for a new texture at a freed texture's address.
std::uint64_t nextVersion() {
    // The increment is atomic because textures may be created and applied on several threads at
    // once. The first value handed out is 1.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// round(c * a / 255) without a division.
inline std::uint32_t premultiply(std::uint32_t c, std::uint32_t a) {
    // For c = 200, a = 128: m = 25728, m >> 8 = 100, and (25728 + 100) >> 8 = 100, where the exact
    // value is 100.39. With a = 255 the result is c itself.
    std::uint32_t m = c * a + 128;
    return (m + (m >> 8)) >> 8;
}

inline std::uint32_t toPremultipliedArgb(Color32 c) {
    std::uint32_t a = c.a;
    // Full alpha leaves the colours as they are, so the three multiplications are skipped. At
    // alpha 0 the general path below gives the word 0, whatever colour the texel had.
    if (a == 255) return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    return (a << 24) | (premultiply(c.r, a) << 16) | (premultiply(c.g, a) << 8) |
           premultiply(c.b, a);
}

// The average of four packed ARGB words, channel by channel, rounded: the two
// byte lanes of each half sum without overflow in 16 bits.
inline std::uint32_t average4(std::uint32_t p, std::uint32_t q, std::uint32_t r, std::uint32_t s) {
    constexpr std::uint32_t kLanes = 0x00FF00FFu;
    std::uint32_t lo = (p & kLanes) + (q & kLanes) + (r & kLanes) + (s & kLanes);
    // Alpha and green move down into the same two lanes, so both halves can share one mask and one
    // rounding step.
    std::uint32_t hi =
        ((p >> 8) & kLanes) + ((q >> 8) & kLanes) + ((r >> 8) & kLanes) + ((s >> 8) & kLanes);
    // Adding 2 to each lane before the shift rounds to nearest: 1, 2, 2, 2 sum to 7, and 9 >> 2
    // gives 2. The mask then clears the bits that the shift moved from the upper lane into the top
    // of the lower one.
    lo = ((lo + 0x00020002u) >> 2) & kLanes;
    hi = ((hi + 0x00020002u) >> 2) & kLanes;
    return lo | (hi << 8);
}

// The next level of a box-filtered chain: each texel averages a 2x2 block, an
// odd last row or column folded into its neighbour's block by clamping.
MipLevel halve(const MipLevel& src) {
    MipLevel dst;
    // The floor of 1 lets a long thin image go on shrinking after its short side has reached one
    // texel: 8x1 gives 4x1, then 2x1, then 1x1.
    dst.width = std::max(1, src.width / 2);
    dst.height = std::max(1, src.height / 2);
    dst.argb.resize(static_cast<std::size_t>(dst.width) * dst.height);
    const int lastX = src.width - 1;
    const int lastY = src.height - 1;
    for (int y = 0; y < dst.height; ++y) {
        const std::uint32_t* row0 =
            &src.argb[static_cast<std::size_t>(std::min(2 * y, lastY)) * src.width];
        // A source one row high has lastY = 0, so both pointers name that row and it is averaged
        // with itself.
        const std::uint32_t* row1 =
            &src.argb[static_cast<std::size_t>(std::min(2 * y + 1, lastY)) * src.width];
        std::uint32_t* out = &dst.argb[static_cast<std::size_t>(y) * dst.width];
        int x = 0;
#if defined(__SSE2__)
        // Two texels at a time while their 2x2 blocks lie whole inside the row.
        const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
        // Each pass loads source texels 2x to 2x + 3 from both rows, so the last of them must not
        // lie beyond lastX.
        for (; x + 2 <= dst.width && 2 * x + 3 <= lastX; x += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + 2 * x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + 2 * x));
            const __m128i lo =
                _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
            const __m128i hi =
                _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
            // lo holds the column sums of source texels 0 and 1, hi those of 2 and 3. Regrouping
            // puts 0 and 2 in one register and 1 and 3 in the other, so a single addition
            // completes both blocks.
            __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
            // The same rounding as average4, so a texel comes out equal whichever loop computes
            // it.
            sum = _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(sum, zero));
        }
#endif
        // Finishes what the vector loop left, or does the whole row when SSE2 is absent. Clamping
        // x1 lets a source one texel wide pair its only column with itself.
        for (; x < dst.width; ++x) {
            int x0 = std::min(2 * x, lastX);
            int x1 = std::min(2 * x + 1, lastX);
            out[x] = average4(row0[x0], row0[x1], row1[x0], row1[x1]);
        }
    }
    return dst;
}

// Maps any coordinate into 0..size-1; size must be at least 1, because the modes divide by it.
int wrapCoordinate(int v, int size, WrapMode mode) {
    switch (mode) {
        case WrapMode::Repeat: {
            // The remainder in C++ takes the sign of v, so negatives need a shift: with size 4, -1
            // gives m = -1 and then 3.
            int m = v % size;
            return m < 0 ? m + size : m;
        }
        case WrapMode::Mirror: {
            // One period is the row forwards, then backwards, with the edge texel repeated: with
            // size 4, 3 and 4 both give 3, 5 gives 2, and -1 becomes 7 and gives 0.
            int period = 2 * size;
            int m = v % period;
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
        case WrapMode::Clamp:
            break;
    }
    return std::clamp(v, 0, size - 1);
}

std::string sizeText(std::int64_t w, std::int64_t h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

bool textureSizeAllowed(std::int64_t width, std::int64_t height) {
    // Both sides are bounded before they are multiplied, and in 64 bits, so the pixel count cannot
    // wrap.
    return width >= 1 && height >= 1 && width <= Texture::kMaxSide && height <= Texture::kMaxSide &&
           width * height <= Texture::kMaxPixels;
}

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps, bool readable)
    : format_(format), mipmaps_(mipmaps), readable_(readable) {
    // Checked before any pixel memory is requested. A bad size throws here, while reinitialize
    // logs it and returns false.
    if (!textureSizeAllowed(width, height))
        throw std::invalid_argument("texture size " + sizeText(width, height) + " is not allowed");
    width_ = width;
    height_ = height;
    // RGB24 has no alpha of its own, so its texels are kept at 255 and start as opaque black;
    // other formats start transparent.
    Color32 clear{0, 0, 0, static_cast<std::uint8_t>(format == TextureFormat::RGB24 ? 255 : 0)};
    pixels_.assign(static_cast<std::size_t>(width) * height, clear);
}

int Texture::mipmapCount() const {
    if (!mipmaps_) return 1;
    int levels = 1;
    // Counts the halvings of the longer side, matching halve: 8x2 has levels 8x2, 4x1, 2x1 and
    // 1x1, so 4.
    for (int side = std::max(width_, height_); side > 1; side /= 2) ++levels;
    return levels;
}

bool Texture::checkReadable(const char* what) const {
    if (readable_) return true;
    logError(std::string("Texture '") + name + "' is not readable: " + what +
             " refused (load it with the readable option)");
    return false;
}

bool Texture::blockInside(int x, int y, int w, int h) const {
    // The sums are made in 64 bits, since x + w could overflow an int and slip past the test.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && std::int64_t{x} + w <= width_ &&
           std::int64_t{y} + h <= height_;
}

// Coordinates outside the texture follow wrapMode, so nullopt means only that the texture is not
// readable. setPixel does not wrap: it returns false there without logging.
std::optional<Color32> Texture::getPixel(int x, int y) const {
    if (!checkReadable("getPixel")) return std::nullopt;
    int px = wrapCoordinate(x, width_, wrapMode);
    int py = wrapCoordinate(y, height_, wrapMode);
    return pixels_[static_cast<std::size_t>(py) * width_ + px];
}

std::vector<Color32> Texture::getPixels() const {
    if (!checkReadable("getPixels")) return {};
    return pixels_;
}

std::vector<Color32> Texture::getPixels(int x, int y, int blockWidth, int blockHeight) const {
    if (!checkReadable("getPixels")) return {};
    if (!blockInside(x, y, blockWidth, blockHeight)) {
        logError("Texture '" + name + "': getPixels block " + sizeText(blockWidth, blockHeight) +
                 " at (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                 sizeText(width_, height_) + " texture");
        return {};
    }
    std::vector<Color32> out(static_cast<std::size_t>(blockWidth) * blockHeight);
    for (int row = 0; row < blockHeight; ++row) {
        const Color32* src = &pixels_[static_cast<std::size_t>(y + row) * width_ + x];
        std::copy(src, src + blockWidth,
                  out.begin() + static_cast<std::ptrdiff_t>(row) * blockWidth);
    }
    return out;
}

bool Texture::setPixel(int x, int y, Color32 color) {
    if (!checkReadable("setPixel")) return false;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    if (format_ == TextureFormat::RGB24) color.a = 255;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
    return true;
}

bool Texture::setPixels(std::span<const Color32> pixels) {
    return setPixels(0, 0, width_, height_, pixels);
}

bool Texture::setPixels(int x, int y, int blockWidth, int blockHeight,
                        std::span<const Color32> pixels) {
    if (!checkReadable("setPixels")) return false;
    if (!blockInside(x, y, blockWidth, blockHeight)) {
        logError("Texture '" + name + "': setPixels block " + sizeText(blockWidth, blockHeight) +
                 " at (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                 sizeText(width_, height_) + " texture");
        return false;
    }
    // All checks come before the first write, so a refused call leaves the texture unchanged.
    if (pixels.size() != static_cast<std::size_t>(blockWidth) * blockHeight) {
        logError("Texture '" + name + "': setPixels got " + std::to_string(pixels.size()) +
                 " colours for a " + sizeText(blockWidth, blockHeight) + " block");
        return false;
    }
    for (int row = 0; row < blockHeight; ++row) {
        const Color32* src = pixels.data() + static_cast<std::size_t>(row) * blockWidth;
        Color32* dst = &pixels_[static_cast<std::size_t>(y + row) * width_ + x];
        std::copy(src, src + blockWidth, dst);
        if (format_ == TextureFormat::RGB24)
            for (int i = 0; i < blockWidth; ++i) dst[i].a = 255;
    }
    return true;
}

// The span points into pixels_, so reinitialize, adopt, or an apply that releases the pixels
// leaves it dangling. Writes through it need an apply to reach the levels.
std::span<Color32> Texture::pixelData() {
    if (!checkReadable("pixelData")) return {};
    return pixels_;
}

std::span<const Color32> Texture::pixelData() const {
    if (!checkReadable("pixelData")) return {};
    return pixels_;
}

bool Texture::reinitialize(int width, int height) {
    return reinitialize(width, height, format_, mipmaps_);
}

// On success the old contents are lost, while readable_ and version_ stay as they were. On a
// refused size nothing changes.
bool Texture::reinitialize(int width, int height, TextureFormat format, bool mipmaps) {
    if (!textureSizeAllowed(width, height)) {
        logError("Texture '" + name + "': cannot reinitialize to " + sizeText(width, height));
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    mipmaps_ = mipmaps;
    Color32 clear{0, 0, 0, static_cast<std::uint8_t>(format == TextureFormat::RGB24 ? 255 : 0)};
    pixels_.assign(static_cast<std::size_t>(width) * height, clear);
    // With no old chain to keep, the next apply builds every level, even when called without
    // updateMipmaps.
    levels_.clear();
    return true;
}

void Texture::apply(bool updateMipmaps, bool makeNoLongerReadable) {
    // A texture that gave up its pixels has nothing new to upload.
    if (pixels_.empty()) return;
    // Must run before the release below, because it reads pixels_.
    rebuildLevels(updateMipmaps);
    version_ = nextVersion();
    if (makeNoLongerReadable) readable_ = false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (!readable_) std::vector<Color32>().swap(pixels_);
}

void Texture::adopt(int width, int height, TextureFormat format, std::vector<Color32> pixels) {
    // Throws before any member changes, so the texture survives a mismatch intact.
    if (!textureSizeAllowed(width, height) ||
        pixels.size() != static_cast<std::size_t>(width) * height)
        throw std::invalid_argument("Texture::adopt: " + std::to_string(pixels.size()) +
                                    " pixels for " + sizeText(width, height));
    width_ = width;
    height_ = height;
    format_ = format;
    pixels_ = std::move(pixels);
    if (format == TextureFormat::RGB24)
        for (Color32& c : pixels_) c.a = 255;
    levels_.clear();
    rebuildLevels(true);
    version_ = nextVersion();
    if (!readable_) std::vector<Color32>().swap(pixels_);
}

// Level 0 is full size. The reference lasts only until the levels are next rebuilt or cleared.
const MipLevel& Texture::uploadedLevel(int i) const {
    if (i < 0 || i >= uploadedLevelCount())
        throw std::out_of_range("Texture::uploadedLevel(" + std::to_string(i) + ") of " +
                                std::to_string(uploadedLevelCount()) + " levels");
    return levels_[static_cast<std::size_t>(i)];
}

void Texture::rebuildLevels(bool updateMipmaps) {
    const int wanted = mipmapCount();
    // Without updateMipmaps the old smaller levels stay, as long as they still
    // belong to a chain of this size.
    bool keepChain = !updateMipmaps && static_cast<int>(levels_.size()) == wanted &&
                     levels_[0].width == width_ && levels_[0].height == height_;
    // Drops outdated smaller levels, or creates the base level when there are none.
    if (!keepChain) levels_.resize(1);

    MipLevel& base = levels_[0];
    base.width = width_;
    base.height = height_;
    base.argb.resize(pixels_.size());
    // The app's rows run from the bottom, Cairo's from the top.
    for (int y = 0; y < height_; ++y) {
        // Flips the rows: with height 4, output row 0 reads source row 3.
        const Color32* src = &pixels_[static_cast<std::size_t>(height_ - 1 - y) * width_];
        std::uint32_t* dst = &base.argb[static_cast<std::size_t>(y) * width_];
        // For example, r = 0x11, g = 0x22, b = 0x33 at full alpha reads as 0xFF332211 on a
        // little-endian machine and is stored as 0xFF112233.
        const auto* words = reinterpret_cast<const pixel_words::Word*>(src);
        if (pixel_words::kSwapIsEnough && pixel_words::allOpaque(words, width_)) {
            // Opaque rows (photos, screen copies) have nothing to premultiply.
            pixel_words::swapRedBlue(words, reinterpret_cast<pixel_words::Word*>(dst), width_);
            continue;
        }
        for (int x = 0; x < width_; ++x) dst[x] = toPremultipliedArgb(src[x]);
    }
    // A kept chain still shows the earlier picture in its smaller levels. Otherwise each level is
    // made from the one before it; base must not be used past this point, as push_back may move
    // the levels.
    if (keepChain) return;
    while (static_cast<int>(levels_.size()) < wanted) levels_.push_back(halve(levels_.back()));
}

}  // namespace bc
