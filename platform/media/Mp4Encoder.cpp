/*
 * Encodes queued pictures to H.264 and sound to AAC and interleaves both into an MP4 file through
 * FFmpeg. open() must succeed first, then writeFrame() and writeSamples() may come in either
 * order, and finish() completes the file. The first item written sets the zero of a timeline
 * shared by pictures and sound. Sound is resampled, lined up with that timeline and cut into
 * encoder-sized frames through a fifo. The first failure is kept as the error text, and the write
 * calls and finish() refuse to work after it. Nothing here locks, so one thread should do the
 * writing.
 */
#include "platform/media/Mp4Encoder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/media/AudioTimeline.h"
#include "platform/media/FfmpegSupport.h"
#include "platform/media/YuvConversion.h"

extern "C" {
#include <libavutil/buffer.h>
}

namespace bc {

namespace {

// Gives whole ticks for common frame rates: 3750 at 24, 3600 at 25, 3000 at 30, 1500 at 60.
constexpr int kVideoTimeBase = 90000;  // ticks per second of picture timestamps
constexpr std::int64_t kNsPerSecond = 1000000000;

// avformat_free_context() does not close the file, so it is closed here when an encoder is dropped
// before finish(), which clears pb itself.
struct OutputFree {
    void operator()(AVFormatContext* f) const {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

}  // namespace

struct Mp4Encoder::State {
    Mp4Format format;
    std::unique_ptr<AVFormatContext, OutputFree> output;
    ffmpeg::CodecContextPtr video;
    ffmpeg::CodecContextPtr audio;
    // Both streams belong to `output` and go with it.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    ffmpeg::FramePtr picture;  // yuv420p, pointing into the queued picture being sent
    ffmpeg::FramePtr sound;    // planar float, one encoder frame, reused
    ffmpeg::PacketPtr packet;
    ffmpeg::SwrPtr resampler;
    int resamplerChannels = 0;
    int resamplerRate = 0;
    ffmpeg::FifoPtr fifo;
    std::vector<float> planes;  // scratch for converted sound, channel after channel
    // Decides how much silence or overlap each block of sound needs. open() builds it with one
    // picture's time in sound frames, 48000 / 30 = 1600 for example.
    std::unique_ptr<AudioTimeline> timeline;

    // True from the written header until finish() has closed the file.
    bool opened = false;
    bool failed = false;
    std::string error;

    // The zero is the timestamp of the first picture or block of sound, whichever is written
    // first; all later times are measured from it.
    bool hasZero = false;
    std::int64_t zeroNs = 0;
    std::int64_t frameTicks = 3000;  // one picture's duration in 1/90000 s
    std::int64_t lastPts = -1;       // of the last picture, 1/90000 s
    std::int64_t videoEnd = 0;       // end of the last picture, 1/90000 s
    std::int64_t nextKeyframe = 0;   // 1/90000 s
    std::int64_t keyframeTicks = 0;
    std::int64_t frames = 0;
    std::int64_t samplesSent = 0;  // sound given to the encoder, in frames

    // Keeps the first error, since later ones tend to be its consequences, and returns false so
    // that callers can return the call itself.
    bool fail(std::string what, int code = 0) {
        if (!failed) {
            failed = true;
            error = code ? what + ": " + ffmpeg::errorText(code) : std::move(what);
        }
        return false;
    }

    void setZero(std::int64_t ns) {
        if (hasZero) return;
        hasZero = true;
        zeroNs = ns;
    }

    // Sends `frame` (nullptr: flush) and writes every packet that comes out.
    bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        int ret = avcodec_send_frame(codec, frame);
        if (ret < 0)
            return fail(std::string("encoding with ") + codec->codec->name + " failed", ret);
        // Draining every packet after each send leaves the codec ready for the next frame. EAGAIN
        // means it wants more input, EOF that a flush is complete; both are normal ends.
        for (;;) {
            ret = avcodec_receive_packet(codec, packet.get());
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) return true;
            if (ret < 0)
                return fail(std::string("encoding with ") + codec->codec->name + " failed", ret);
            if (codec == video.get() && packet->duration == 0) packet->duration = frameTicks;
            // The muxer may pick another time base for a stream when the header is written, so
            // codec times are converted for every packet.
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, which is why one
            // packet serves for all.
            ret = av_interleaved_write_frame(output.get(), packet.get());
            if (ret < 0) return fail("writing the file failed", ret);
        }
    }

    // Queues silence in chunks and sends whole frames after each, so a long gap does not pile up
    // in the fifo: 10000 frames go as 4096, 4096 and 1808.
    bool writeSilence(std::int64_t frameCount) {
        if (frameCount <= 0) return true;
        const int channels = format.channels;
        constexpr std::int64_t kChunk = 4096;
        std::vector<float> zeros(static_cast<std::size_t>(kChunk));
        // Every channel points at the same block of zeros, as the fifo only reads it.
        std::vector<void*> data(static_cast<std::size_t>(channels), zeros.data());
        while (frameCount > 0) {
            int n = static_cast<int>(std::min(frameCount, kChunk));
            if (av_audio_fifo_write(fifo.get(), data.data(), n) < n)
                return fail("buffering sound failed (out of memory)");
            frameCount -= n;
            if (!sendFullSoundFrames()) return false;
        }
        return true;
    }

    // Gives the encoder every whole frame of sound waiting in the fifo; with
    // `all`, also the last short one.
    bool sendFullSoundFrames(bool all = false) {
        const int frameSize = audio->frame_size;
        for (;;) {
            int available = av_audio_fifo_size(fifo.get());
            if (available == 0 || (available < frameSize && !all)) return true;
            if (available < frameSize &&
                !(audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME)) {
                // Pads the remainder to a full frame for a codec that takes no short one: with
                // 1024-frame sound and 300 left, 724 are added. writeSilence() calls back into
                // this method without `all`, which sends the frame, and the loop then finds the
                // fifo empty.
                if (!writeSilence(frameSize - available)) return false;
                continue;
            }
            int n = std::min(available, frameSize);
            // The encoder may still hold a reference to the previous sound; this gives the frame
            // fresh buffers in that case instead of overwriting them.
            int ret = av_frame_make_writable(sound.get());
            if (ret < 0) return fail("preparing sound failed", ret);
            sound->nb_samples = n;
            if (av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(sound->data), n) < n)
                return fail("reading buffered sound failed");
            // Timestamps are a running count of sound frames, matching the 1/sampleRate time base
            // set in open().
            sound->pts = samplesSent;
            samplesSent += n;
            if (!encode(audio.get(), audioStream, sound.get())) return false;
        }
    }

    // Converts interleaved float of any accepted rate and channel count to the encoder's planar
    // float. The resampler is kept while the input format stays the same, because it carries
    // samples over from one block to the next.
    bool prepareResampler(int channels, int rate) {
        if (resampler && channels == resamplerChannels && rate == resamplerRate) return true;
        AVChannelLayout in;
        av_channel_layout_default(&in, channels);
        SwrContext* swr = nullptr;
        int ret = swr_alloc_set_opts2(&swr, &audio->ch_layout, AV_SAMPLE_FMT_FLTP,
                                      audio->sample_rate, &in, AV_SAMPLE_FMT_FLT, rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        if (ret < 0) return fail("setting up sound conversion failed", ret);
        resampler.reset(swr);
        ret = swr_init(swr);
        if (ret < 0) {
            resampler.reset();
            return fail("setting up sound conversion failed", ret);
        }
        resamplerChannels = channels;
        resamplerRate = rate;
        return true;
    }
};

Mp4Encoder::Mp4Encoder() : s_(std::make_unique<State>()) {}
Mp4Encoder::~Mp4Encoder() = default;

std::int64_t Mp4Encoder::framesWritten() const {
    return s_->frames;
}
const std::string& Mp4Encoder::error() const {
    return s_->error;
}

// Sets up the muxer, both encoders and the buffers, then creates the file. A failure part way
// leaves what was built to the State's owning pointers.
bool Mp4Encoder::open(const std::string& path, const Mp4Format& format,
                      const Mp4EncoderOptions& options) {
    State& s = *s_;
    ffmpeg::quietLogs();
    s.format = format;

    AVFormatContext* out = nullptr;
    // "file:" keeps FFmpeg from reading anything in the path as a protocol.
    const std::string url = "file:" + path;
    int ret = avformat_alloc_output_context2(&out, nullptr, "mp4", url.c_str());
    if (ret < 0 || !out) return s.fail("setting up the MP4 writer failed", ret);
    s.output.reset(out);
    // MP4 wants the codec headers in the file's header rather than in the packets. The flag has to
    // be on the codec contexts before they are opened.
    const bool globalHeader = out->oformat->flags & AVFMT_GLOBALHEADER;

    // Picture: H.264 through libx264.
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) return s.fail("the libx264 encoder is not available");
    s.video.reset(avcodec_alloc_context3(h264));
    AVCodecContext* v = s.video.get();
    v->width = format.width;
    v->height = format.height;
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->time_base = AVRational{1, kVideoTimeBase};
    v->framerate = av_d2q(format.frameRate, 100000);
    v->bit_rate = format.videoBitrate;
    // Upper limit between keyframes, counted in pictures: 2 s at 30 a second gives 60.
    // writeFrame() also forces keyframes by time, which holds when pictures are missing.
    v->gop_size =
        std::max(1, static_cast<int>(std::lround(format.keyframeInterval * format.frameRate)));
    // A thread count of 0 would mean FFmpeg's automatic choice; here it becomes one thread.
    v->thread_count = std::max(1, options.threads);
    // Pictures come in BT.601 limited range; say so, or players guess BT.709.
    v->color_range = AVCOL_RANGE_MPEG;
    v->colorspace = AVCOL_SPC_SMPTE170M;
    v->color_primaries = AVCOL_PRI_SMPTE170M;
    v->color_trc = AVCOL_TRC_SMPTE170M;
    if (globalHeader) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* videoOptions = nullptr;
    av_dict_set(&videoOptions, "preset", options.preset.c_str(), 0);
    ret = avcodec_open2(v, h264, &videoOptions);
    // avcodec_open2() leaves unused options in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&videoOptions);
    if (ret < 0)
        return s.fail("opening the H.264 encoder (preset " + options.preset + ") failed", ret);
    // At 30 pictures a second this is 3000 ticks, and a 2 s keyframe interval below becomes
    // 180000.
    s.frameTicks = std::max<std::int64_t>(1, std::llround(kVideoTimeBase / format.frameRate));
    s.keyframeTicks =
        std::max<std::int64_t>(1, std::llround(format.keyframeInterval * kVideoTimeBase));

    // Sound: FFmpeg's own AAC-LC encoder.
    const AVCodec* aac = avcodec_find_encoder_by_name("aac");
    if (!aac) return s.fail("the AAC encoder is not available");
    s.audio.reset(avcodec_alloc_context3(aac));
    AVCodecContext* a = s.audio.get();
    a->sample_fmt = AV_SAMPLE_FMT_FLTP;
    a->sample_rate = format.sampleRate;
    av_channel_layout_default(&a->ch_layout, format.channels);
    a->bit_rate = options.audioBitrate;
    a->profile = FF_PROFILE_AAC_LOW;
    a->time_base = AVRational{1, format.sampleRate};
    if (globalHeader) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Opening sets frame_size, which the fifo and the sound frame below are sized by.
    ret = avcodec_open2(a, aac, nullptr);
    if (ret < 0) return s.fail("opening the AAC encoder failed", ret);

    s.videoStream = avformat_new_stream(out, nullptr);
    s.audioStream = avformat_new_stream(out, nullptr);
    if (!s.videoStream || !s.audioStream) return s.fail("adding streams failed (out of memory)");
    // Must follow the opening of both codecs, since only then do their global headers exist to be
    // copied.
    if ((ret = avcodec_parameters_from_context(s.videoStream->codecpar, v)) < 0 ||
        (ret = avcodec_parameters_from_context(s.audioStream->codecpar, a)) < 0)
        return s.fail("describing the streams failed", ret);
    s.videoStream->time_base = v->time_base;
    s.videoStream->avg_frame_rate = v->framerate;
    s.audioStream->time_base = a->time_base;

    s.picture.reset(av_frame_alloc());
    s.sound.reset(av_frame_alloc());
    s.packet.reset(av_packet_alloc());
    // Room for four encoder frames to begin with; the fifo grows when a write needs more.
    s.fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, format.channels, a->frame_size * 4));
    if (!s.picture || !s.sound || !s.packet || !s.fifo) return s.fail("out of memory");
    s.sound->format = AV_SAMPLE_FMT_FLTP;
    s.sound->sample_rate = format.sampleRate;
    s.sound->nb_samples = a->frame_size;
    // The buffers are sized from the format, layout and nb_samples set just before, so those must
    // come first.
    if ((ret = av_channel_layout_copy(&s.sound->ch_layout, &a->ch_layout)) < 0 ||
        (ret = av_frame_get_buffer(s.sound.get(), 0)) < 0)
        return s.fail("out of memory", ret);
    // Within one picture's time, sound follows its own sample counter.
    s.timeline = std::make_unique<AudioTimeline>(
        std::max<std::int64_t>(1, std::llround(format.sampleRate / format.frameRate)));

    // Opened only once both encoders have accepted their settings.
    ret = avio_open(&out->pb, url.c_str(), AVIO_FLAG_WRITE);
    if (ret < 0) return s.fail("opening " + path + " for writing failed", ret);
    AVDictionary* muxOptions = nullptr;
    // Puts the index at the front so that playback can begin before the whole file has arrived;
    // finish() pays for it with a second pass over the data.
    av_dict_set(&muxOptions, "movflags", "+faststart", 0);
    ret = avformat_write_header(out, &muxOptions);
    av_dict_free(&muxOptions);
    if (ret < 0) return s.fail("writing the file's header failed", ret);
    s.opened = true;
    return true;
}

namespace {

// A queued picture lent to the encoder; handed back when its last reference goes.
struct Lent {
    FrameBuffer* frame;
    EncodeQueue* pool;
};

// Runs when FFmpeg drops the last reference to the picture, possibly as late as the codec's
// teardown, so the queue must outlive the encoder.
void handBack(void* opaque, std::uint8_t*) {
    auto* lent = static_cast<Lent*>(opaque);
    lent->pool->release(lent->frame);
    delete lent;
}

}  // namespace

// Takes over `frame` and gives it back to the pool once on every path: through skip() until the
// picture owns the buffer, through handBack() after that.
bool Mp4Encoder::writeFrame(FrameBuffer* frame, EncodeQueue& pool) {
    State& s = *s_;
    auto skip = [&](bool result) {
        pool.release(frame);
        return result;
    };
    if (!s.opened || s.failed) return skip(false);
    s.setZero(frame->timestampNs);

    // The first picture shows from the file's zero even when sound came first.
    std::int64_t pts = s.frames == 0 ? 0
                                     : av_rescale(frame->timestampNs - s.zeroNs, kVideoTimeBase,
                                                  kNsPerSecond);
    // The encoder needs rising timestamps, so a picture that does not advance is dropped without
    // an error. With the zero at 1.0 s from sound, a first picture at 1.5 s is placed at 0, and
    // the next one at 1.6 s at 0.6 × 90000 = 54000.
    if (pts <= s.lastPts) return skip(true);
    const int w = s.format.width, h = s.format.height;
    // The encoder reads straight from this buffer, so a short one would be read past its end.
    if (frame->i420.size() < i420Size(w, h))
        return skip(s.fail("a picture of the wrong size was queued"));

    // The encoder reads the queue's buffer itself (x264 copies it into its own
    // frame as it takes it): no copy into a picture of our own.
    auto* lent = new Lent{frame, &pool};
    AVBufferRef* buffer = av_buffer_create(frame->i420.data(), frame->i420.size(), handBack,
                                           lent, AV_BUFFER_FLAG_READONLY);
    if (!buffer) {
        // No buffer was made, so handBack() will not run; `lent` is freed here and the frame goes
        // back through skip().
        delete lent;
        return skip(s.fail("out of memory"));
    }
    AVFrame* pic = s.picture.get();
    av_frame_unref(pic);
    pic->format = AV_PIX_FMT_YUV420P;
    pic->width = w;
    pic->height = h;
    // From here the picture owns the buffer, and skip() must not be used any more or the frame
    // would be released twice.
    pic->buf[0] = buffer;
    pic->data[0] = frame->i420.data();
    // The planes lie one after another: at 1280x720, U starts at byte 921600 and V at 1152000.
    // Halving relies on both sides being even.
    pic->data[1] = pic->data[0] + std::size_t(w) * h;
    pic->data[2] = pic->data[1] + std::size_t(w / 2) * (h / 2);
    pic->linesize[0] = w;
    pic->linesize[1] = pic->linesize[2] = w / 2;

    // Keyframes at 0, interval, 2 × interval ... on the file's timeline.
    pic->pts = pts;
    pic->pict_type = AV_PICTURE_TYPE_NONE;
    // Half a picture's slack lets one just short of the mark count. At 30 pictures a second and 2
    // s, a picture at 178800 gives 180300, past 180000, and becomes a keyframe. The loop then
    // steps over every mark already passed, so a long gap yields one keyframe, not several.
    if (pts + s.frameTicks / 2 >= s.nextKeyframe) {
        pic->pict_type = AV_PICTURE_TYPE_I;
        while (s.nextKeyframe <= pts + s.frameTicks / 2) s.nextKeyframe += s.keyframeTicks;
    }
    const bool sent = s.encode(s.video.get(), s.videoStream, pic);
    // Also done when encoding failed, which is how the queue gets its frame back then.
    av_frame_unref(pic);  // the encoder holds its own reference while it needs one
    if (!sent) return false;
    s.lastPts = pts;
    s.videoEnd = pts + s.frameTicks;
    ++s.frames;
    return true;
}

// Places the block on the timeline, fills a gap before it with silence, cuts off what overlaps
// sound already written, and converts the rest into the fifo.
bool Mp4Encoder::writeSamples(const AudioBlock& block) {
    State& s = *s_;
    if (!s.opened || s.failed) return false;
    if (block.frames <= 0) return true;
    s.setZero(block.timestampNs);
    if (!s.prepareResampler(block.channels, block.sampleRate)) return false;

    const int rate = s.format.sampleRate;
    // Position and length are in frames at the file's rate: 441 frames at 44100 Hz count as 480 at
    // 48000.
    std::int64_t start = av_rescale(block.timestampNs - s.zeroNs, rate, kNsPerSecond);
    std::int64_t outFrames = av_rescale(block.frames, rate, block.sampleRate);
    AudioTimeline::Placement place = s.timeline->place(start, outFrames);
    if (!s.writeSilence(place.silenceBefore)) return false;

    // The overlap is turned back into input frames: 96 at 48000 Hz are 88 at 44100. A block that
    // is wholly overlapped leaves nothing to do and is no error.
    std::int64_t skip =
        std::min<std::int64_t>(block.frames, av_rescale(place.skipFrames, block.sampleRate, rate));
    int inFrames = block.frames - static_cast<int>(skip);
    if (inFrames <= 0) return true;
    const std::uint8_t* in[1] = {
        reinterpret_cast<const std::uint8_t*>(block.samples.data() + skip * block.channels)};

    // An upper bound that includes what the resampler still holds. The planes are laid out
    // `capacity` apart, but only `converted` frames of each are valid and go into the fifo.
    int capacity = swr_get_out_samples(s.resampler.get(), inFrames);
    if (capacity < 0) return s.fail("converting sound failed", capacity);
    const int channels = s.format.channels;
    s.planes.resize(static_cast<std::size_t>(capacity) * channels);
    std::vector<std::uint8_t*> out(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c)
        out[c] = reinterpret_cast<std::uint8_t*>(s.planes.data() + std::size_t(c) * capacity);
    int converted = swr_convert(s.resampler.get(), out.data(), capacity, in, inFrames);
    if (converted < 0) return s.fail("converting sound failed", converted);
    if (av_audio_fifo_write(s.fifo.get(), reinterpret_cast<void**>(out.data()), converted) <
        converted)
        return s.fail("buffering sound failed (out of memory)");
    return s.sendFullSoundFrames();
}

// The order matters: the sound is padded and its short last frame sent, then both encoders are
// flushed, and only then is the index written. A flushed encoder takes no more input.
bool Mp4Encoder::finish() {
    State& s = *s_;
    if (!s.opened || s.failed) return false;

    // Sound runs to the end of the last picture, so the file has both throughout.
    std::int64_t end = av_rescale(s.videoEnd, s.format.sampleRate, kVideoTimeBase);
    if (!s.writeSilence(s.timeline->fillTo(end))) return false;
    if (!s.sendFullSoundFrames(/*all=*/true)) return false;
    if (!s.encode(s.video.get(), s.videoStream, nullptr)) return false;
    if (!s.encode(s.audio.get(), s.audioStream, nullptr)) return false;

    int ret = av_write_trailer(s.output.get());
    if (ret < 0) return s.fail("writing the file's index failed", ret);
    // Closing can report a write that failed late, so its result counts. It also clears pb, which
    // keeps OutputFree from closing the file again.
    ret = avio_closep(&s.output->pb);
    if (ret < 0) return s.fail("closing the file failed", ret);
    // Further writes and a second finish() now return false.
    s.opened = false;
    return true;
}

}  // namespace bc
