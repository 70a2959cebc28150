// PNG decode and encode with libpng. libpng reports errors by longjmp, so every
// function that calls setjmp keeps its state in a job struct owned by its caller:
// a longjmp then skips no C++ destructor and reads no clobbered local.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/image/DecodedImage.h"
#include "platform/image/Texture.h"

namespace bc::image_detail {
namespace {

struct PngReadJob {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char message[256] = {};
    std::string sizeError;
    bool imageComplete = false;
    DecodedImage image;
    std::vector<png_bytep> rows;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* message_out = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(message_out, 256, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp png, png_const_charp message) {
    // libpng reports a chunk beyond its length limit as a warning on read and
    // goes on to allocate it: that one is an error here.
    if (std::strstr(message, "chunk data is too large") != nullptr) png_error(png, message);
    // Other ancillary-chunk complaints (profiles, text) leave the image usable.
}

// Metadata the app never reads (orientation comes from the EXIF reader of
// JPEGs): skipped unread, so a chunk that declares a gigabyte costs nothing.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL\0eXIf";
constexpr int kSkippedChunkCount = 7;

// No chunk but the image data comes near this; a longer one is refused.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

// Deflate packs at most 1032 bytes into one, so a file holds at most this many
// times its size of pixel data: a frame beyond it is refused unallocated.
constexpr std::uint64_t kDeflateMaxRatio = 1032;

void readFromJob(png_structp png, png_bytep out, png_size_t count) {
    auto* job = static_cast<PngReadJob*>(png_get_io_ptr(png));
    if (count > job->bytes.size() - job->offset)
        png_error(png, "unexpected end of data (truncated file)");
    std::memcpy(out, job->bytes.data() + job->offset, count);
    job->offset += count;
}

// Returns false with job->message or job->sizeError set. May throw std::bad_alloc
// from its own allocations (never from inside a libpng callback).
bool readPng(png_structp png, png_infop info, PngReadJob* job) {
    if (setjmp(png_jmpbuf(png))) {
        // Damage after the last pixel row (a missing end chunk, a bad trailing
        // checksum) leaves a whole image; keep it.
        return job->imageComplete;
    }
    png_set_read_fn(png, job, readFromJob);
    png_set_user_limits(png, Texture::kMaxSide, Texture::kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (!checkDeclaredSize(width, height, job->sizeError)) return false;
    const std::uint64_t pixelBytes = std::uint64_t{width} * height * png_get_channels(png, info) *
                                     png_get_bit_depth(png, info) / 8;
    if (job->bytes.size() * kDeflateMaxRatio < pixelBytes) {
        job->sizeError = std::to_string(job->bytes.size()) + " bytes cannot hold a frame of " +
                         std::to_string(width) + "x" + std::to_string(height) + " pixels; refused";
        return false;
    }

    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
    if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected row layout after conversion to RGBA");

    job->image.width = static_cast<int>(width);
    job->image.height = static_cast<int>(height);
    job->image.sourceWidth = job->image.width;
    job->image.sourceHeight = job->image.height;
    job->image.hasAlpha = hasAlpha;
    job->image.pixels.resize(static_cast<std::size_t>(width) * height);
    job->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        job->rows[y] = reinterpret_cast<png_bytep>(&job->image.pixels[std::size_t{y} * width]);
    png_read_image(png, job->rows.data());
    job->imageComplete = true;
    png_read_end(png, nullptr);
    return true;
}

struct PngWriteJob {
    std::vector<std::uint8_t> out;
    char message[256] = {};
};

void writeToJob(png_structp png, png_bytep data, png_size_t count) {
    auto* job = static_cast<PngWriteJob*>(png_get_io_ptr(png));
    try {
        job->out.insert(job->out.end(), data, data + count);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

bool writePng(png_structp png, png_infop info, PngWriteJob* job, const Color32* const* rows,
              int width, int height, bool withAlpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, job, writeToJob, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fastest deflate: on photo-like screens it is three times quicker than the
    // default level for about 1% more bytes, and the files are short-lived.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // Our rows are always four bytes a pixel; RGB drops the fourth.
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < height; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(rows[y]));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

DecodeResult decodePng(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    PngReadJob job;
    job.bytes = bytes;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, job.message, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        result.error = "PNG: cannot create decoder";
        return result;
    }
    bool ok = false;
    try {
        ok = readPng(png, info, &job);
    } catch (const std::bad_alloc&) {
        std::snprintf(job.message, sizeof job.message, "out of memory");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        result.error = "PNG: " + (job.sizeError.empty() ? std::string(job.message) : job.sizeError);
        return result;
    }
    result.ok = true;
    result.image = std::move(job.image);
    return result;
}

std::vector<std::uint8_t> encodePngRows(const Color32* const* rows, int width, int height,
                                        bool withAlpha, std::string& error) {
    PngWriteJob job;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, job.message, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "PNG: cannot create encoder";
        return {};
    }
    bool ok = writePng(png, info, &job, rows, width, height, withAlpha);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        error = std::string("PNG: ") + job.message;
        return {};
    }
    return std::move(job.out);
}

}  // namespace bc::image_detail
