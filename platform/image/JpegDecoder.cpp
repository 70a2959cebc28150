// JPEG decode with the libjpeg API of libjpeg-turbo: the header first (size cap,
// EXIF block), then a decode scaled by the DCT when a smaller image will do.
// libjpeg reports errors by longjmp; the function that calls setjmp keeps all
// its state in a job owned by its caller.

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h: its jconfig.h decides which messages exist, and so their numbers.
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "platform/image/DecodedImage.h"

namespace bc::image_detail {
namespace {

// Progressive files can carry any number of scans, each a pass over the whole
// image: a small file that takes minutes. Real files have a dozen.
constexpr int kMaxScans = 500;

// Stray bytes beyond this many and beyond 1/kMostStrayPart of the file refuse it.
constexpr std::size_t kFewStrayBytes = 256;
constexpr std::size_t kMostStrayPart = 16;

struct JpegErrorManager {
    jpeg_error_mgr base;  // first, so libjpeg's pointer converts to ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    std::size_t fileBytes = 0;
    std::size_t strayBytes = 0;  // skipped as extraneous between segments so far
};

struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
    jpeg_progress_mgr progress;
    bool created = false;
    std::string sizeError;
    DecodedImage image;
};

[[noreturn]] void onJpegError(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

void onJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace output
    auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    switch (cinfo->err->msg_code) {
        // The data ran out, at the end of the file or at a marker: libjpeg pads
        // the rest with grey and calls it a warning. A half-grey photo is no photo.
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        // Entropy data that does not decode, or lost its restart markers: what
        // comes out is not the picture that went in.
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
            (*cinfo->err->error_exit)(cinfo);
            break;
        // A few stray bytes between segments are a known writers' quirk. When a
        // good part of the file is skipped so, the picture was decoded from
        // less than its data (entropy data that is not a picture ends early).
        case JWRN_EXTRANEOUS_DATA:
            error->strayBytes += static_cast<unsigned>(cinfo->err->msg_parm.i[0]);
            if (error->strayBytes > kFewStrayBytes &&
                error->strayBytes * kMostStrayPart > error->fileBytes) {
                (*cinfo->err->error_exit)(cinfo);
            }
            cinfo->err->num_warnings++;
            break;
        default:  // an unknown JFIF version and the like: the image is still good
            cinfo->err->num_warnings++;
    }
}

// Every 8x8 block of every component takes at least one bit of entropy data
// (the shortest code there is), so a file shorter than that cannot hold its
// frame: it is refused before the frame's buffers are allocated.
bool plausibleForItsSize(j_decompress_ptr cinfo, std::size_t fileBytes, std::string& error) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < cinfo->num_components; ++c)
        blocks += std::uint64_t{cinfo->comp_info[c].width_in_blocks} *
                  cinfo->comp_info[c].height_in_blocks;
    if (std::uint64_t{fileBytes} * 8 >= blocks) return true;
    error = std::to_string(fileBytes) + " bytes cannot hold a frame of " +
            std::to_string(cinfo->image_width) + "x" + std::to_string(cinfo->image_height) +
            " pixels (" + std::to_string(blocks) + " blocks); refused";
    return false;
}

void onJpegProgress(j_common_ptr cinfo) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxScans) {
        auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        std::snprintf(error->message, sizeof error->message, "more than %d progressive scans",
                      kMaxScans);
        std::longjmp(error->jump, 1);
    }
}

int readOrientation(j_decompress_ptr cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 &&
            std::memcmp(m->data, "Exif\0\0", 6) == 0)
            return exifOrientation({m->data, m->data_length});
    }
    return 1;
}

// Picks the strongest DCT scaling (1/8, 1/4, 1/2) that keeps the longer side at
// least minLongSide; the SIMD paths of libjpeg-turbo cover exactly these.
void chooseScale(j_decompress_ptr cinfo, int minLongSide) {
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1;
    if (minLongSide <= 0) return;
    for (unsigned denom : {8u, 4u, 2u}) {
        cinfo->scale_denom = denom;
        jpeg_calc_output_dimensions(cinfo);
        if (static_cast<int>(std::max(cinfo->output_width, cinfo->output_height)) >= minLongSide)
            return;
    }
    cinfo->scale_denom = 1;
}

// Adobe CMYK/YCCK files store inverted ink values; multiplying by K gives RGB.
void cmykToRgb(std::vector<Color32>& pixels, bool inverted) {
    for (Color32& p : pixels) {
        unsigned c = p.r, m = p.g, y = p.b, k = p.a;
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        p = Color32{static_cast<std::uint8_t>((c * k + 127) / 255),
                    static_cast<std::uint8_t>((m * k + 127) / 255),
                    static_cast<std::uint8_t>((y * k + 127) / 255), 255};
    }
}

bool readJpeg(JpegJob* job, std::span<const std::uint8_t> bytes, int minLongSide) {
    j_decompress_ptr cinfo = &job->cinfo;
    cinfo->err = jpeg_std_error(&job->error.base);
    job->error.base.error_exit = onJpegError;
    job->error.base.emit_message = onJpegMessage;
    job->error.fileBytes = bytes.size();
    if (setjmp(job->error.jump)) return false;

    jpeg_create_decompress(cinfo);
    job->created = true;
    jpeg_mem_src(cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);

    // Refuse before jpeg_start_decompress, which allocates for the whole image.
    if (!checkDeclaredSize(cinfo->image_width, cinfo->image_height, job->sizeError) ||
        !plausibleForItsSize(cinfo, bytes.size(), job->sizeError)) {
        return false;
    }
    job->image.orientation = readOrientation(cinfo);

    bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    chooseScale(cinfo, minLongSide);
    job->progress.progress_monitor = onJpegProgress;
    cinfo->progress = &job->progress;
    jpeg_start_decompress(cinfo);

    const int width = static_cast<int>(cinfo->output_width);
    const int height = static_cast<int>(cinfo->output_height);
    if (cinfo->output_components != 4) {
        std::snprintf(job->error.message, sizeof job->error.message,
                      "unexpected %d output components", cinfo->output_components);
        return false;
    }
    job->image.width = width;
    job->image.height = height;
    job->image.sourceWidth = static_cast<int>(cinfo->image_width);
    job->image.sourceHeight = static_cast<int>(cinfo->image_height);
    job->image.pixels.resize(static_cast<std::size_t>(width) * height);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW rows[8];
        int count = std::min<int>(8, height - static_cast<int>(cinfo->output_scanline));
        for (int i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(
                &job->image.pixels[static_cast<std::size_t>(cinfo->output_scanline + i) * width]);
        jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_decompress(cinfo);
    if (cmyk) cmykToRgb(job->image.pixels, cinfo->saw_Adobe_marker);
    return true;
}

}  // namespace

DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes, int minLongSide) {
    DecodeResult result;
    JpegJob job{};
    bool ok = false;
    try {
        ok = readJpeg(&job, bytes, minLongSide);
    } catch (const std::bad_alloc&) {
        std::snprintf(job.error.message, sizeof job.error.message, "out of memory");
    }
    if (job.created) jpeg_destroy_decompress(&job.cinfo);
    if (!ok) {
        result.error =
            "JPEG: " + (job.sizeError.empty() ? std::string(job.error.message) : job.sizeError);
        return result;
    }
    result.ok = true;
    result.image = std::move(job.image);
    return result;
}

}  // namespace bc::image_detail
