/*
 * Plays a video's pictures by holding two decoded frames: the one on screen and the one after it.
 * play() opens the file, decodes the first picture and looks one ahead. advance() moves a clock
 * and swaps the frames while the next one is due, and picture() converts the current frame to RGBA
 * on demand. The state lives in State, whose reset() returns the player to closed, both for
 * close() and after a failed play(). There is no lock, so calls must not overlap between threads.
 */
#include "platform/media/FfmpegMoviePlayer.h"

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/FfmpegSupport.h"

namespace bc {

struct FfmpegMoviePlayer::State {
    ffmpeg::InputPtr input;
    ffmpeg::CodecContextPtr decoder;
    ffmpeg::PacketPtr packet;
    ffmpeg::FramePtr current;
    // Decoded ahead so that advance() can compare its time with the clock; it holds a picture only
    // while haveNext is true.
    ffmpeg::FramePtr next;
    ffmpeg::SwsPtr scaler;
    std::vector<std::uint8_t> rgba;
    bool rgbaReady = false;

    int stream = -1;
    double timeBase = 0;
    // The timestamp that counts as second 0: the stream's own start time, or else the first
    // timestamp seen.
    std::int64_t startPts = AV_NOPTS_VALUE;
    double lastTime = 0;
    double frameDuration = 1.0 / 30;
    bool inputEnded = false;
    bool haveNext = false;
    double nextTime = 0;

    bool open = false;
    std::int64_t shown = 0;
    double position = 0;

    // 1 with a picture in `into`, 0 at the end, negative on a decoder failure.
    int decode(AVFrame* into) {
        // Asks the decoder for a picture first and feeds it a packet only when it wants input, so
        // pictures it already holds come out before more of the file is read.
        for (;;) {
            int ret = avcodec_receive_frame(decoder.get(), into);
            if (ret == 0) return 1;
            if (ret == AVERROR_EOF) return 0;
            if (ret != AVERROR(EAGAIN)) return ret;
            // Once the input has ended there is nothing left to feed, so a decoder that still asks
            // for more must end the loop.
            if (inputEnded) return 0;
            ret = av_read_frame(input.get(), packet.get());
            if (ret < 0) {
                // The end of the file, or a read error: play what was decoded.
                inputEnded = true;
                // A null packet starts draining: the decoder hands out the pictures it held back,
                // then reports AVERROR_EOF.
                avcodec_send_packet(decoder.get(), nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                // A damaged packet is skipped; the decoder picks up at the next one.
                avcodec_send_packet(decoder.get(), packet.get());
            }
            // The packet is reused, so its reference is dropped before the next read, also when it
            // belonged to another stream.
            av_packet_unref(packet.get());
        }
    }

    // Seconds from the start of the video at which `frame` shows.
    double timeOf(const AVFrame* frame) {
        std::int64_t ts = frame->best_effort_timestamp;
        // Without a timestamp the picture is placed one frame after the one before: at 25 a
        // second, 2.00 s is followed by 2.04 s.
        if (ts == AV_NOPTS_VALUE) return lastTime + frameDuration;
        if (startPts == AV_NOPTS_VALUE) startPts = ts;
        return static_cast<double>(ts - startPts) * timeBase;
    }

    void decodeNext() {
        // A decoder error counts as the end here: the current picture stays up and no next one
        // follows.
        haveNext = decode(next.get()) > 0;
        if (haveNext) nextTime = timeOf(next.get());
    }

    // Leaves the packet and both frames allocated, since play() replaces them; open being false
    // keeps picture() away from the old frame.
    void reset() {
        input.reset();
        decoder.reset();
        scaler.reset();
        rgba.clear();
        rgbaReady = false;
        stream = -1;
        startPts = AV_NOPTS_VALUE;
        lastTime = 0;
        inputEnded = false;
        haveNext = false;
        open = false;
        shown = 0;
        position = 0;
    }
};

FfmpegMoviePlayer::FfmpegMoviePlayer() : s_(std::make_unique<State>()) {}
FfmpegMoviePlayer::~FfmpegMoviePlayer() = default;

bool FfmpegMoviePlayer::play(const std::string& path) {
    State& s = *s_;
    s.reset();
    ffmpeg::quietLogs();
    auto fail = [&](const std::string& why, int code = 0) {
        logError("MoviePlayer: cannot play " + path + ": " + why +
                 (code ? ": " + ffmpeg::errorText(code) : std::string()));
        s.reset();
        return false;
    };

    // Only local files, whatever the path or a playlist inside it says.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* input = nullptr;
    const std::string url = "file:" + path;
    int ret = avformat_open_input(&input, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (ret < 0) return fail("cannot open it", ret);
    // Ownership is taken only after success, because a failed avformat_open_input has already
    // freed the context.
    s.input.reset(input);
    if ((ret = avformat_find_stream_info(input, nullptr)) < 0) return fail("cannot read it", ret);

    const AVCodec* codec = nullptr;
    s.stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s.stream < 0 || !codec) return fail("it has no video it can decode");
    AVStream* stream = input->streams[s.stream];
    s.timeBase = av_q2d(stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE) s.startPts = stream->start_time;
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
        s.frameDuration = 1.0 / av_q2d(stream->avg_frame_rate);

    s.decoder.reset(avcodec_alloc_context3(codec));
    if (!s.decoder) return fail("out of memory");
    if ((ret = avcodec_parameters_to_context(s.decoder.get(), stream->codecpar)) < 0)
        return fail("cannot set up its decoder", ret);
    s.decoder->thread_count = 1;  // no frame-thread delay; one picture a frame is cheap
    if ((ret = avcodec_open2(s.decoder.get(), codec, nullptr)) < 0)
        return fail("cannot open its decoder", ret);

    s.packet.reset(av_packet_alloc());
    s.current.reset(av_frame_alloc());
    s.next.reset(av_frame_alloc());
    if (!s.packet || !s.current || !s.next) return fail("out of memory");

    ret = s.decode(s.current.get());
    // A result of 0 means the file ended without a picture, and the message then carries no FFmpeg
    // error text; a negative code adds it.
    if (ret <= 0) return fail("no picture could be decoded", ret);
    // Must be set before decodeNext(), because timeOf() builds on lastTime when the next picture
    // has no timestamp.
    s.lastTime = s.timeOf(s.current.get());
    s.shown = 1;
    s.open = true;
    s.decodeNext();
    logInfo("MoviePlayer: playing " + path);
    return true;
}

void FfmpegMoviePlayer::advance(double seconds) {
    State& s = *s_;
    if (!s.open) return;
    // Negative, NaN and infinite steps leave the clock alone; a NaN added once would stay, and no
    // picture would come due again.
    if (std::isfinite(seconds) && seconds > 0) s.position += seconds;
    // A small slack keeps float steps (1/30 added up) from missing a picture.
    while (s.haveNext && s.nextTime <= s.position + 1e-6) {
        // One long step can pass several pictures, and each is counted: at 30 a second, 0.1 s from
        // the start goes through those at 0.033, 0.067 and 0.1 s, and shown rises from 1 to 4. The
        // swap also makes the old current frame the target of the next decode.
        std::swap(s.current, s.next);
        s.lastTime = s.nextTime;
        s.rgbaReady = false;
        ++s.shown;
        s.decodeNext();
    }
}

void FfmpegMoviePlayer::close() {
    if (s_->open) logInfo("MoviePlayer: closed");
    s_->reset();
}

bool FfmpegMoviePlayer::isOpen() const {
    return s_->open;
}
std::int64_t FfmpegMoviePlayer::framesShown() const {
    return s_->shown;
}
double FfmpegMoviePlayer::position() const {
    return s_->position;
}
bool FfmpegMoviePlayer::atEnd() const {
    return s_->open && !s_->haveNext;
}

std::optional<FfmpegMoviePlayer::Picture> FfmpegMoviePlayer::picture() {
    State& s = *s_;
    if (!s.open) return std::nullopt;
    AVFrame* frame = s.current.get();
    const int w = frame->width, h = frame->height;
    // Converts once per picture shown, however often the host asks; advance() clears the flag when
    // it swaps frames.
    if (!s.rgbaReady) {
        // sws_getCachedContext returns the context it was given or frees it and makes a new one,
        // so release() gives up ownership first. The size stays the same; only the pixel format
        // changes.
        s.scaler.reset(sws_getCachedContext(
            s.scaler.release(), w, h, static_cast<AVPixelFormat>(frame->format), w, h,
            AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!s.scaler) return std::nullopt;
        s.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        std::uint8_t* dst[1] = {s.rgba.data()};
        int dstStride[1] = {w * 4};
        sws_scale(s.scaler.get(), frame->data, frame->linesize, 0, h, dst, dstStride);
        s.rgbaReady = true;
    }
    return Picture{s.rgba.data(), w, h, w * 4};
}

}  // namespace bc
