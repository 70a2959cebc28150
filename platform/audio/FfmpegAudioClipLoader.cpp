#include "platform/audio/FfmpegAudioClipLoader.h"

#include <algorithm>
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

// Resamples decoded frames onto the end of a stereo float buffer. Rebuilds its
// converter when the input format changes (chained OGG streams may do that).
class Converter {
  public:
    explicit Converter(std::vector<float>& pcm) : pcm_(pcm) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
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

    // The sound's length so far at 48000 Hz: the input's length, not what the
    // resampler has let out yet.
    double expectedFrames() const { return expectedFrames_; }

    // Drains the resampler at the end of the input.
    void finish() {
        std::string ignored;
        drain(ignored);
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
    std::vector<float>& pcm_;
};

// One pass over a file: demuxes, decodes and converts just enough for each read.
// It gives exactly the frames a whole decode keeps: none past the length the
// input states (round(inputFrames * 48000 / inputRate)), silence up to it at
// the end.
class FfmpegAudioStream final : public AudioStream {
  public:
    // Opened, with its first frames decoded; nullptr (logged) when the file
    // cannot give any sound. A failure later on ends the sound early, logged
    // when `logCutShort` (a whole decode says it its own way).
    static std::unique_ptr<FfmpegAudioStream> open(const std::string& path,
                                                   bool logCutShort = true);

    int read(const float** frames, int maxFrames) override {
        if (!fill()) return 0;
        const int n = static_cast<int>(std::min<std::int64_t>(maxFrames, ready()));
        float* from = pcm_.data() + offset_ * kAudioChannels;
        // A NaN would poison every sum it joins, all the way into the recorded file.
        for (int i = 0; i < n * kAudioChannels; ++i) {
            if (!std::isfinite(from[i])) from[i] = 0.0f;
        }
        *frames = from;
        offset_ += n;
        delivered_ += n;
        return n;
    }
    bool atEnd() override { return !fill(); }

    // False when a failure cut the sound short; error() says why.
    bool complete() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The length the file states, at 48000 Hz; 0 when it states none.
    std::int64_t declaredFrames() const;

  private:
    explicit FfmpegAudioStream(std::string path) : path_(std::move(path)) {}
    bool start();
    // Frames ready to give: decoded, and inside the length known so far.
    std::int64_t ready() const {
        const auto buffered = static_cast<std::int64_t>(pcm_.size() / kAudioChannels) - offset_;
        if (finished_) return buffered;
        const auto known =
            static_cast<std::int64_t>(std::floor(converter_.expectedFrames())) - delivered_;
        return std::max<std::int64_t>(0, std::min(buffered, known));
    }
    // Decodes until a frame is ready or the sound is over; true when one is ready.
    bool fill();
    void decodeNextPacket();
    void receiveFrames();
    void finish();
    void failWith(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        finished_ = true;
        if (opened_ && logCutShort_) {
            logError("AudioClip '" + path_ + "': the sound stops early: " + error_);
        }
    }

    std::string path_;
    std::unique_ptr<AVFormatContext, FormatDeleter> format_;
    std::unique_ptr<AVCodecContext, CodecDeleter> decoder_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;
    std::unique_ptr<AVFrame, FrameDeleter> frame_;
    int stream_ = -1;
    std::vector<float> pcm_;  // decoded frames from offset_ on are not given yet
    Converter converter_{pcm_};
    std::int64_t offset_ = 0;  // in frames
    std::int64_t delivered_ = 0;
    int badPackets_ = 0;
    int readResult_ = 0;
    bool decodedAny_ = false;
    bool inputDone_ = false;
    bool finished_ = false;
    bool opened_ = false;
    bool logCutShort_ = true;
    std::string error_;
};

std::unique_ptr<FfmpegAudioStream> FfmpegAudioStream::open(const std::string& path,
                                                           bool logCutShort) {
    std::unique_ptr<FfmpegAudioStream> stream(new FfmpegAudioStream(path));
    stream->logCutShort_ = logCutShort;
    if (stream->start()) return stream;
    logError("AudioClip: cannot load '" + path + "': " + stream->error_);
    return nullptr;
}

bool FfmpegAudioStream::start() {
    // The "file:" prefix and the protocol list keep a path a path: a name with a
    // colon is not taken for a network address.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* rawFormat = nullptr;
    int rc = avformat_open_input(&rawFormat, ("file:" + path_).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return failWith(avError(rc)), false;
    format_.reset(rawFormat);

    rc = avformat_find_stream_info(format_.get(), nullptr);
    if (rc < 0) return failWith(avError(rc)), false;
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return failWith("no audio stream it can decode"), false;

    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_) return failWith("out of memory"), false;
    rc = avcodec_parameters_to_context(decoder_.get(), format_->streams[stream_]->codecpar);
    if (rc >= 0) rc = avcodec_open2(decoder_.get(), codec, nullptr);
    if (rc < 0) return failWith(avError(rc)), false;

    packet_.reset(av_packet_alloc());
    frame_.reset(av_frame_alloc());
    if (!packet_ || !frame_) return failWith("out of memory"), false;

    fill();
    if (!complete()) return false;
    if (!decodedAny_) {
        return failWith(readResult_ == AVERROR_EOF ? "no audio samples" : avError(readResult_)),
               false;
    }
    opened_ = true;
    return true;
}

std::int64_t FfmpegAudioStream::declaredFrames() const {
    const AVStream* s = format_->streams[stream_];
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0) {
        return av_rescale_q(s->duration, s->time_base, AVRational{1, kAudioSampleRate});
    }
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
        return av_rescale_q(format_->duration, AVRational{1, AV_TIME_BASE},
                            AVRational{1, kAudioSampleRate});
    }
    return 0;
}

bool FfmpegAudioStream::fill() {
    while (ready() == 0 && !finished_) {
        // What was given is not needed any more.
        if (offset_ > 0) {
            pcm_.erase(pcm_.begin(), pcm_.begin() + offset_ * kAudioChannels);
            offset_ = 0;
        }
        if (inputDone_) {
            finish();
        } else {
            decodeNextPacket();
        }
    }
    return ready() > 0;
}

void FfmpegAudioStream::decodeNextPacket() {
    // A damaged packet is skipped; the rest of the file still plays.
    readResult_ = av_read_frame(format_.get(), packet_.get());
    if (readResult_ >= 0) {
        if (packet_->stream_index == stream_) {
            if (avcodec_send_packet(decoder_.get(), packet_.get()) < 0) ++badPackets_;
            receiveFrames();
        }
        av_packet_unref(packet_.get());
        return;
    }
    inputDone_ = true;
    avcodec_send_packet(decoder_.get(), nullptr);
    receiveFrames();
}

void FfmpegAudioStream::receiveFrames() {
    int rc = 0;
    std::string error;
    while ((rc = avcodec_receive_frame(decoder_.get(), frame_.get())) >= 0) {
        const bool ok = converter_.add(*frame_, error);
        decodedAny_ = decodedAny_ || frame_->nb_samples > 0;
        av_frame_unref(frame_.get());
        if (!ok) return failWith(error);
    }
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) ++badPackets_;
}

void FfmpegAudioStream::finish() {
    converter_.finish();
    // Trims or pads what is left to the exact length.
    const std::int64_t total = std::llround(converter_.expectedFrames());
    const std::int64_t left = std::max<std::int64_t>(0, total - delivered_);
    pcm_.resize(static_cast<std::size_t>(offset_ + left) * kAudioChannels, 0.0f);
    finished_ = true;
    if (badPackets_ > 0 || readResult_ != AVERROR_EOF) {
        logWarning(
            "AudioClip '" + path_ + "': " + std::to_string(badPackets_) +
            " damaged packets skipped" +
            (readResult_ != AVERROR_EOF ? ", reading stopped: " + avError(readResult_) : ""));
    }
}

// Sounds this long or longer are streamed; shorter ones are decoded whole once.
constexpr std::int64_t kStreamFromFrames = std::int64_t{kStreamFromSeconds} * kAudioSampleRate;

std::vector<float> readAll(AudioStream& stream) {
    std::vector<float> pcm;
    const float* frames = nullptr;
    while (const int n = stream.read(&frames, 1 << 16)) {
        pcm.insert(pcm.end(), frames, frames + static_cast<std::ptrdiff_t>(n) * kAudioChannels);
    }
    return pcm;
}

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
    const std::string key = full.lexically_normal().string();
    {
        std::lock_guard lock(mutex_);
        if (auto clip = loaded_[key].lock()) return clip;
    }
    auto stream = FfmpegAudioStream::open(key, false);
    if (!stream) return nullptr;
    std::shared_ptr<const AudioClip> clip;
    if (stream->declaredFrames() >= kStreamFromFrames) {
        clip = std::make_shared<const AudioClip>(key, stream->declaredFrames(), [key] {
            return std::unique_ptr<AudioStream>(FfmpegAudioStream::open(key));
        });
    } else {
        std::vector<float> pcm = readAll(*stream);
        if (!stream->complete()) {
            logError("AudioClip: cannot load '" + key + "': " + stream->error());
            return nullptr;
        }
        clip = std::make_shared<const AudioClip>(key, std::move(pcm));
    }
    std::lock_guard lock(mutex_);
    loaded_[key] = clip;
    return clip;
}

std::shared_ptr<const AudioClip> FfmpegAudioClipLoader::decodeFile(const std::string& path) {
    auto stream = FfmpegAudioStream::open(path, false);
    if (!stream) return nullptr;
    std::vector<float> pcm = readAll(*stream);
    if (!stream->complete()) {
        logError("AudioClip: cannot load '" + path + "': " + stream->error());
        return nullptr;
    }
    return std::make_shared<const AudioClip>(path, std::move(pcm));
}

}  // namespace bc
