/*
 * Decodes the best audio stream of a file into left and right float planes through FFmpeg. Control
 * runs straight down: open the container, choose the stream, open its decoder, then feed packets
 * one at a time and empty the decoder after each, with a last flush at the end. Each refusal goes
 * through one lambda that fills the caller's error text and returns an empty optional. The smart
 * pointers release the FFmpeg objects on every exit.
 */
#include "tests/tools/musicgen/DecodedAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <memory>

namespace bc::music::testing {

namespace {

// FFmpeg's free functions take the address of a pointer so they can null it. The deleters pass the
// address of their own by-value parameter.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// Planar formats keep one plane per channel, while interleaved ones keep all channels in plane 0:
// in stereo, channel 1 of index 3 sits at 3 * 2 + 1 = 7. Dividing 16-bit values by 32768 maps
// -32768 to exactly -1.
float sampleAt(const AVFrame* frame, int channel, int index) {
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const int channels = frame->ch_layout.nb_channels;
    switch (format) {
        case AV_SAMPLE_FMT_FLTP:
            return reinterpret_cast<const float*>(frame->data[channel])[index];
        case AV_SAMPLE_FMT_FLT:
            return reinterpret_cast<const float*>(frame->data[0])[index * channels + channel];
        case AV_SAMPLE_FMT_S16P:
            return reinterpret_cast<const int16_t*>(frame->data[channel])[index] / 32768.0f;
        case AV_SAMPLE_FMT_S16:
            return reinterpret_cast<const int16_t*>(frame->data[0])[index * channels + channel] /
                   32768.0f;
        default:
            return 0.0f;
    }
}

}  // namespace

std::optional<Decoded> decodeAudioFile(const std::string& path, std::string* error) {
    auto failed = [&](const std::string& why) -> std::optional<Decoded> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return failed("cannot open");
    // Ownership starts only after a successful open, since a failed avformat_open_input frees the
    // context itself.
    std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return failed("no stream info");
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return failed("no audio stream");
    std::unique_ptr<AVCodecContext, CodecFreer> context(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(context.get(), format->streams[stream]->codecpar);
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return failed("cannot open decoder");

    Decoded out;
    out.codec = codec->name;
    out.channels = context->ch_layout.nb_channels;
    out.audio.sampleRate = context->sample_rate;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    // Checked before decoding, because sampleAt answers 0 for any other format and the result
    // would pass for silence.
    const auto format0 = context->sample_fmt;
    if (format0 != AV_SAMPLE_FMT_FLTP && format0 != AV_SAMPLE_FMT_FLT &&
        format0 != AV_SAMPLE_FMT_S16P && format0 != AV_SAMPLE_FMT_S16)
        return failed("unexpected sample format");
    auto drain = [&]() -> bool {
        while (true) {
            const int r = avcodec_receive_frame(context.get(), frame.get());
            // EAGAIN means the decoder wants another packet and EOF that it is fully flushed, so
            // both end the drain normally.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            for (int i = 0; i < frame->nb_samples; ++i) {
                const float l = sampleAt(frame.get(), 0, i);
                out.audio.left.push_back(l);
                out.audio.right.push_back(out.channels > 1 ? sampleAt(frame.get(), 1, i) : l);
            }
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream) {
            if (avcodec_send_packet(context.get(), packet.get()) < 0) return failed("bad packet");
            if (!drain()) return failed("decoding error");
        }
        // The packet's data must be released before the next read, also when it belongs to another
        // stream.
        av_packet_unref(packet.get());
    }
    // A null packet puts the decoder into flush mode, so that the frames it still holds come out.
    avcodec_send_packet(context.get(), nullptr);
    if (!drain()) return failed("decoding error at the end");
    if (out.audio.frames() == 0) return failed("no samples");
    return out;
}

}  // namespace bc::music::testing
