/*
 * Decodes a sound file with FFmpeg and resamples it into a clip, keeping weak references so that a
 * clip in use is shared. load() builds a normalized path, looks it up, and calls decodeFile() when
 * no live clip is found. decodeFile() feeds packets to the decoder and each decoded frame to a
 * Converter, which collects the samples; finish() then yields the buffer the clip is made from.
 * Failures are logged and become nullptr, while damaged packets cost only a warning.
 */
#include "platform/audio/FfmpegAudioClipLoader.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

namespace bc {

namespace {

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's free functions take the address of a pointer and null it; in these deleters that is
// just the local copy.
struct FormatDeleter {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

// Resamples decoded frames into one growing stereo float buffer. Rebuilds its
// converter when the input format changes (chained OGG streams may do that).
class Converter {
  public:
    Converter() = default;
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // A custom channel layout can own heap memory, so it needs an explicit release.
    ~Converter() { av_channel_layout_uninit(&layout_); }

    // False (and `error` set) when the frame's format cannot be converted.
    bool add(const AVFrame& frame, std::string& error) {
        if (!matches(frame) && !reset(frame, error)) return false;
        // The length is summed as a fraction and rounded once in finish(). A frame of 1024 samples
        // at 44100 Hz adds about 1114.56, and rounding that for each frame would make a long clip
        // drift.
        expectedFrames_ += static_cast<double>(frame.nb_samples) * kAudioSampleRate /
                           static_cast<double>(frame.sample_rate);
        return convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples,
                       error);
    }

    // Drains the resampler and trims or pads to the exact expected length.
    std::vector<float> finish() {
        // A failure while draining is dropped here: the samples gathered so far still make a clip,
        // with silence filling any gap at its end.
        std::string ignored;
        drain(ignored);
        const auto frames = static_cast<std::size_t>(std::llround(expectedFrames_));
        pcm_.resize(frames * kAudioChannels, 0.0f);
        return std::move(pcm_);
    }

  private:
    bool matches(const AVFrame& frame) const {
        return swr_ && frame.format == format_ && frame.sample_rate == rate_ &&
               av_channel_layout_compare(&frame.ch_layout, &layout_) == 0;
    }

    bool reset(const AVFrame& frame, std::string& error) {
        // The old converter may still hold the tail of the previous format. It has to come out
        // before the converter is replaced, or those samples would be lost.
        if (swr_ && !drain(error)) return false;
        swr_.reset();
        av_channel_layout_uninit(&layout_);
        if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0) {
            error = "no sample rate or channels";
            return false;
        }
        // layout_ keeps the layout as the frame states it, because matches() compares later frames
        // with it. The substituted order goes only into the local copy; storing it here would make
        // each unordered frame look like a format change.
        av_channel_layout_copy(&layout_, &frame.ch_layout);
        format_ = frame.format;
        rate_ = frame.sample_rate;

        // An unordered layout (a WAV without a channel mask, say) gets the usual one.
        AVChannelLayout in{};
        if (layout_.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&in, layout_.nb_channels);
        } else {
            av_channel_layout_copy(&in, &layout_);
        }
        AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* raw = nullptr;
        int rc = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_FLT, kAudioSampleRate, &in,
                                     static_cast<AVSampleFormat>(format_), rate_, 0, nullptr);
        av_channel_layout_uninit(&in);
        swr_.reset(raw);
        if (rc < 0) {
            error = "resampler: " + avError(rc);
            return false;
        }
        // Mono plays as it was recorded on both sides, not 3 dB quieter.
        if (layout_.nb_channels == 1) {
            // One gain for each output channel from the single input. The matrix has to be set
            // before swr_init(), which otherwise builds its own.
            const double both[2] = {1.0, 1.0};
            swr_set_matrix(swr_.get(), both, 1);
        }
        rc = swr_init(swr_.get());
        if (rc < 0) {
            error = "resampler: " + avError(rc);
            // Dropped so that matches() cannot accept a converter that was never initialized.
            swr_.reset();
            return false;
        }
        return true;
    }

    bool convert(const std::uint8_t** in, int inFrames, std::string& error) {
        // This is an upper bound that includes samples still buffered inside the resampler, so the
        // buffer grows by it first and is cut back to the real count after the call.
        const int room = swr_get_out_samples(swr_.get(), inFrames);
        if (room < 0) {
            error = "resampler: " + avError(room);
            return false;
        }
        const std::size_t old = pcm_.size();
        pcm_.resize(old + static_cast<std::size_t>(room) * kAudioChannels);
        // Taken after the resize, which may have moved the buffer.
        auto* out = reinterpret_cast<std::uint8_t*>(pcm_.data() + old);
        const int got = swr_convert(swr_.get(), &out, room, in, inFrames);
        // On an error the count is taken as zero, which restores the length from before the call.
        pcm_.resize(old + static_cast<std::size_t>(got > 0 ? got : 0) * kAudioChannels);
        if (got < 0) {
            error = "resampler: " + avError(got);
            return false;
        }
        return true;
    }

    bool drain(std::string& error) {
        if (!swr_) return true;
        while (swr_get_out_samples(swr_.get(), 0) > 0) {
            const std::size_t before = pcm_.size();
            if (!convert(nullptr, 0, error)) return false;
            // The estimate can stay above zero when nothing more comes out, so a round without new
            // samples ends the loop.
            if (pcm_.size() == before) break;
        }
        return true;
    }

    std::unique_ptr<SwrContext, SwrDeleter> swr_;
    AVChannelLayout layout_{};
    int format_ = -1;
    int rate_ = 0;
    double expectedFrames_ = 0;
    std::vector<float> pcm_;
};

}  // namespace

FfmpegAudioClipLoader::FfmpegAudioClipLoader(std::string assetsFolder)
    : assetsFolder_(std::move(assetsFolder)) {
    // FFmpeg's notes on standard error (a Vorbis file's "discarded samples")
    // are not ours to print; errors still are, and ours go to the engine's log.
    static std::once_flag once;
    // The log level is shared by the whole process, so it is changed once, and only from FFmpeg's
    // default; a level the host chose stays.
    std::call_once(once, [] {
        if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_ERROR);
    });
}

std::shared_ptr<const AudioClip> FfmpegAudioClipLoader::load(const std::string& path) {
    std::filesystem::path full(path);
    if (full.is_relative() && !assetsFolder_.empty()) full = assetsFolder_ / full;
    // Different spellings of one path share an entry: "sfx/./hit.ogg" and "sfx/hit.ogg" give the
    // same key.
    const std::string key = full.lexically_normal().string();
    {
        std::lock_guard lock(mutex_);
        if (auto clip = loaded_[key].lock()) return clip;
    }
    // Decoding runs outside the lock so that a long file does not hold up other loads. Two threads
    // asking for the same new path may both decode it; each gets a usable clip, and the one stored
    // last is shared from then on.
    auto clip = decodeFile(key);
    if (clip) {
        std::lock_guard lock(mutex_);
        loaded_[key] = clip;
    }
    return clip;
}

std::shared_ptr<const AudioClip> FfmpegAudioClipLoader::decodeFile(const std::string& path) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const AudioClip> {
        logError("AudioClip: cannot load '" + path + "': " + why);
        return nullptr;
    };

    // The "file:" prefix and the protocol list keep a path a path: a name with a
    // colon is not taken for a network address.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* rawFormat = nullptr;
    int rc = avformat_open_input(&rawFormat, ("file:" + path).c_str(), nullptr, &options);
    // Opening leaves unused entries in the dictionary, so it is freed on success and on failure
    // alike. A failed open leaves no context to release, which is why ownership is taken only
    // after the check.
    av_dict_free(&options);
    if (rc < 0) return fail(avError(rc));
    std::unique_ptr<AVFormatContext, FormatDeleter> format(rawFormat);

    rc = avformat_find_stream_info(format.get(), nullptr);
    if (rc < 0) return fail(avError(rc));
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return fail("no audio stream it can decode");

    std::unique_ptr<AVCodecContext, CodecDeleter> decoder(avcodec_alloc_context3(codec));
    if (!decoder) return fail("out of memory");
    rc = avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar);
    if (rc >= 0) rc = avcodec_open2(decoder.get(), codec, nullptr);
    if (rc < 0) return fail(avError(rc));

    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame) return fail("out of memory");

    Converter converter;
    std::string error;
    int badPackets = 0;
    bool decodedAny = false;
    // Takes every frame the decoder has ready; false on a conversion failure.
    auto receive = [&]() {
        // One packet can yield several frames or none, so this runs until the decoder has nothing
        // ready.
        while ((rc = avcodec_receive_frame(decoder.get(), frame.get())) >= 0) {
            const bool ok = converter.add(*frame, error);
            decodedAny = decodedAny || frame->nb_samples > 0;
            av_frame_unref(frame.get());
            if (!ok) return false;
        }
        // EAGAIN asks for more input and EOF ends the draining; both are normal, and other codes
        // count as damage.
        if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) ++badPackets;
        return true;
    };

    // A damaged packet is skipped; the rest of the file still plays.
    int readResult = 0;
    while ((readResult = av_read_frame(format.get(), packet.get())) >= 0) {
        if (packet->stream_index == stream) {
            if (avcodec_send_packet(decoder.get(), packet.get()) < 0) ++badPackets;
            if (!receive()) return fail(error);
        }
        // Packets of other streams hold data too, so the release stands outside the stream test.
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that input is over, so it releases the frames it was holding
    // back.
    avcodec_send_packet(decoder.get(), nullptr);
    if (!receive()) return fail(error);

    if (!decodedAny) {
        return fail(readResult == AVERROR_EOF ? "no audio samples" : avError(readResult));
    }
    if (badPackets > 0 || readResult != AVERROR_EOF) {
        logWarning("AudioClip '" + path + "': " + std::to_string(badPackets) +
                   " damaged packets skipped" +
                   (readResult != AVERROR_EOF ? ", reading stopped: " + avError(readResult) : ""));
    }
    return std::make_shared<const AudioClip>(path, converter.finish());
}

}  // namespace bc
