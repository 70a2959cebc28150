/*
 * Takes a still picture by opening the capture input anew for each request, decoding one frame,
 * shrinking it and writing it as a JPEG. takePicture() starts a thread that runs the blocking
 * grabFrame(), and the outcome goes back through the main-thread queue. busy_ admits one grab at a
 * time, while closing_ lets the destructor cut a running one short. Errors travel as text, with an
 * empty string for success.
 */
#include "platform/camera/FfmpegCamera.h"

#include <turbojpeg.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

#include "platform/core/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace bc {

namespace {

// What interruptAt() checks: the latest moment a grab may last to, and an optional flag that ends
// it sooner. The flag is borrowed and must outlive the grab.
struct Deadline {
    std::chrono::steady_clock::time_point end;
    const std::atomic<bool>* cancel;
};

// FFmpeg calls this again and again while it blocks; a nonzero result makes the blocked call fail,
// which is how both the timeout and closing reach a grab that is waiting for the device.
int interruptAt(void* opaque) {
    auto* d = static_cast<Deadline*>(opaque);
    if (d->cancel && d->cancel->load()) return 1;
    return std::chrono::steady_clock::now() > d->end ? 1 : 0;
}

std::string avError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// The closers let unique_ptr free FFmpeg objects on every early return. FFmpeg's free functions
// take the address of a pointer in order to null it; here that is only the local copy.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// Expects tightly packed rows of w * 3 bytes, without padding. Gives an empty string on success,
// else the reason.
std::string saveJpeg(const std::vector<std::uint8_t>& rgb, int w, int h,
                     const std::filesystem::path& path) {
    tjhandle tj = tjInitCompress();
    if (!tj) return "the JPEG encoder did not start";
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // As out starts null, TurboJPEG allocates the buffer itself, so it has to be released with
    // tjFree() below, on failure too.
    int rc = tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &out, &size, TJSAMP_420, 90,
                         TJFLAG_FASTDCT);
    std::string error;
    if (rc != 0) {
        error = std::string("JPEG encoding failed: ") + tjGetErrorStr2(tj);
    } else {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
        if (!f) error = "could not write " + path.string();
    }
    tjFree(out);
    tjDestroy(tj);
    return error;
}

}  // namespace

FfmpegCamera::FfmpegCamera(MainThreadQueue& queue, Log& log, FfmpegCameraOptions options)
    : queue_(queue), log_(log), options_(std::move(options)) {}

FfmpegCamera::~FfmpegCamera() {
    // Set before the join, so that a grab blocked in FFmpeg gives up at its next interrupt check
    // instead of using up its whole timeout.
    closing_ = true;
    std::lock_guard lock(mutex_);
    // The threads use this object's members, and destroying a std::thread that is still joinable
    // ends the program.
    for (auto& t : grabs_)
        if (t.joinable()) t.join();
}

bool FfmpegCamera::hasCamera() const {
    // A capture device is a file; other inputs (a test source) always exist.
    if (options_.inputFormat == "video4linux2" || options_.inputFormat == "v4l2") {
        std::error_code ec;
        return std::filesystem::exists(options_.device, ec);
    }
    return true;
}

Permission FfmpegCamera::takePicture(PictureCallback callback, int maxSize, bool,
                                     PreferredCamera) {
    // The order matters: without a camera, busy_ is left untouched. exchange() tests and sets in
    // one step, so a second request during a grab sees true and is refused.
    if (!hasCamera() || busy_.exchange(true)) {
        log_.warning(hasCamera() ? "Camera: a picture is already being taken"
                                 : "Camera: no camera at " + options_.device);
        queue_.post([callback = std::move(callback)] { callback(std::string()); });
        return Permission::Granted;
    }
    // The count goes up for each grab started, failed ones included: camera-1.jpg, camera-2.jpg
    // and so on.
    std::filesystem::path path = options_.outputFolder / ("camera-" + std::to_string(++taken_) + ".jpg");
    std::lock_guard lock(mutex_);
    // Not busy: the earlier grabs have ended (or are about to), so this is quick.
    for (auto& t : grabs_)
        if (t.joinable()) t.join();
    grabs_.clear();
    grabs_.emplace_back([this, callback = std::move(callback), maxSize, path]() mutable {
        std::string error = grabFrame(options_, maxSize, path, &closing_);
        // Cleared before the answer is posted, so a callback that asks for another picture at once
        // is not refused as busy.
        busy_ = false;
        if (!error.empty()) {
            // The log is the engine's; reach it on the main thread.
            queue_.post([&log = log_, error, callback = std::move(callback)] {
                // This may run when the camera object is already gone, so it uses the captured log
                // reference and not `this`; the log itself must still exist.
                log.warning("Camera: " + error);
                callback(std::string());
            });
            return;
        }
        queue_.post([callback = std::move(callback), p = path.string()] { callback(p); });
    });
    return Permission::Granted;
}


// Goes from input to stream, decoder, frame, RGB pixels and file, returning the reason at the
// first step that fails.
std::string FfmpegCamera::grabFrame(const FfmpegCameraOptions& options, int maxSize,
                                    const std::filesystem::path& path,
                                    const std::atomic<bool>* cancel) {
    // The function is static and may run on several threads at once, yet the devices need
    // registering only once per process.
    static std::once_flag registered;
    std::call_once(registered, [] { avdevice_register_all(); });

    const AVInputFormat* format = av_find_input_format(options.inputFormat.c_str());
    if (!format) return "no FFmpeg input format \"" + options.inputFormat + "\"";

    // One deadline covers opening, probing and reading together: 5.0 seconds becomes 5000 ms from
    // here, not for each step. It is declared before the input because closing the input may still
    // call interruptAt().
    Deadline deadline{std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(options.timeoutSeconds * 1000)),
                      cancel};
    AVFormatContext* raw = avformat_alloc_context();
    raw->interrupt_callback.callback = interruptAt;
    raw->interrupt_callback.opaque = &deadline;
    int rc = avformat_open_input(&raw, options.device.c_str(), format, nullptr);
    if (rc < 0) return "cannot open " + options.device + ": " + avError(rc);
    // Ownership starts only now, since avformat_open_input() frees the context itself when it
    // fails.
    std::unique_ptr<AVFormatContext, FormatCloser> input(raw);
    if ((rc = avformat_find_stream_info(input.get(), nullptr)) < 0)
        return "no stream info: " + avError(rc);
    int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) return "no video stream in " + options.device;
    const AVCodecParameters* par = input->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return "no decoder for the camera's format";
    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), par);
    if ((rc = avcodec_open2(decoder.get(), codec, nullptr)) < 0)
        return "cannot open the decoder: " + avError(rc);

    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    bool got = false;
    // A decoder may need several packets before it gives a picture, so packets are fed until one
    // comes out. Packets of other streams are dropped, and a read error or the deadline ends the
    // loop.
    while (!got) {
        rc = av_read_frame(input.get(), packet.get());
        if (rc < 0) return "no frame from " + options.device + ": " + avError(rc);
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            got = avcodec_receive_frame(decoder.get(), frame.get()) >= 0;
        av_packet_unref(packet.get());
    }

    int w = frame->width, h = frame->height;
    if (w <= 0 || h <= 0) return "an empty frame";
    // Only shrinks, and a maxSize of 0 or less means no limit. With 1920x1080 and 1080, k is
    // 0.5625, giving 1080x608 after rounding. The floor of 1 keeps a very thin picture from losing
    // a side.
    if (maxSize > 0 && std::max(w, h) > maxSize) {
        const double k = static_cast<double>(maxSize) / std::max(w, h);
        w = std::max(1, static_cast<int>(w * k + 0.5));
        h = std::max(1, static_cast<int>(h * k + 0.5));
    }
    // Needed even at an unchanged size, because it also converts the device's pixel format to the
    // RGB that saveJpeg() takes.
    SwsContext* sws = sws_getContext(frame->width, frame->height,
                                     static_cast<AVPixelFormat>(frame->format), w, h,
                                     AV_PIX_FMT_RGB24, SWS_AREA, nullptr, nullptr, nullptr);
    if (!sws) return "cannot convert the camera's pixel format";
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    std::uint8_t* dst[4] = {rgb.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {w * 3, 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    sws_freeContext(sws);
    return saveJpeg(rgb, w, h, path);
}

}  // namespace bc
