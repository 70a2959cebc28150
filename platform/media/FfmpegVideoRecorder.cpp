/*
 * Takes pictures and sound from the committing threads and hands them through a bounded queue to
 * one encoding thread, which owns the encoder and the file. A commit checks its input, copies it
 * into the queue and returns; run() pops items until the queue ends, finishes the file, gives it
 * its final name and posts the callback. The thread, the posted callback and the recorder meet in
 * a shared state block that outlives the recorder while a callback is pending. Destroying the
 * recorder before that callback has run throws the recording away.
 */
#include "platform/media/FfmpegVideoRecorder.h"

#include <cmath>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/media/EncodeQueue.h"
#include "platform/media/UniqueFiles.h"
#include "platform/media/YuvConversion.h"

namespace bc {

namespace fs = std::filesystem;

namespace {

// Bounds both the recording's own size and the size of each committed picture, which may differ
// because pictures are scaled.
constexpr int kMaxSide = 8192;
constexpr int kMaxChannels = 8;
constexpr std::int64_t kMaxBlockFrames = 1 << 22;
constexpr double kNsPerSecond = 1e9;

std::string sizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Why `format` cannot be recorded, or empty.
std::string formatProblem(const Mp4Format& f, const RecorderSettings& settings) {
    if (f.width < 2 || f.height < 2 || f.width > kMaxSide || f.height > kMaxSide)
        return "size " + sizeText(f.width, f.height) + " is out of range";
    if (f.width % 2 != 0 || f.height % 2 != 0)
        return "size " + sizeText(f.width, f.height) + " is odd (H.264 yuv420p needs even sides)";
    if (!std::isfinite(f.frameRate) || f.frameRate <= 0 || f.frameRate > 240)
        return "frame rate " + std::to_string(f.frameRate) + " is out of range";
    if (f.sampleRate < 8000 || f.sampleRate > 96000)
        return "sample rate " + std::to_string(f.sampleRate) + " is out of range";
    if (f.channels < 1 || f.channels > kMaxChannels)
        return "channel count " + std::to_string(f.channels) + " is out of range";
    if (f.videoBitrate < 1000) return "bitrate " + std::to_string(f.videoBitrate) + " is too low";
    if (!std::isfinite(f.keyframeInterval) || f.keyframeInterval <= 0)
        return "keyframe interval " + std::to_string(f.keyframeInterval) + " is out of range";
    if (settings.outputFolder.empty()) return "no output folder was set";
    if (settings.frameBuffers < 1) return "the recorder needs at least one frame buffer";
    return {};
}

// Local time to the second, such as 20240131-095900. Recordings begun within the same second share
// a stem, so run() still has to look for a free name.
std::string localTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

// What the recorder, its encoding thread and its posted callback share.
struct FfmpegVideoRecorder::Shared {
    RecordingFinished onFinished;
    // Held by reference: the queue must outlive the encoding thread, which the destructor joins.
    MainThreadQueue& mainThread;
    std::string finalStem;

    // Main thread only.
    bool alive = true;
    // Set just before onFinished runs; from then on the file belongs to the receiver and the
    // destructor leaves it alone.
    bool delivered = false;

    // Written by the encoding thread; read by the destructor after joining it.
    fs::path partialFile;
    // Filled in only after the move to the final name, when partialFile has been cleared, so the
    // two never name a file at the same time.
    fs::path finishedFile;

    // Set by the destructor. It makes run() drop the file instead of publishing it, and keeps a
    // failure during teardown out of the error log.
    std::atomic<bool> discard{false};
    std::atomic<std::int64_t> framesEncoded{0};

    // Guards `done`, which waitUntilDone() sleeps on.
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;

    Shared(RecordingFinished cb, MainThreadQueue& queue)
        : onFinished(std::move(cb)), mainThread(queue) {}
};

// A refused format leaves a recorder without queue or thread: accepting_ stays false, so each
// commit and dispose() returns before touching the null queue_, and `done` is set so that
// waitUntilDone() returns at once.
FfmpegVideoRecorder::FfmpegVideoRecorder(const Mp4Format& format, RecordingFinished onFinished,
                                         MainThreadQueue& mainThread,
                                         const RecorderSettings& settings)
    : format_(format),
      settings_(settings),
      shared_(std::make_shared<Shared>(std::move(onFinished), mainThread)) {
    if (std::string problem = formatProblem(format, settings); !problem.empty()) {
        logError("VideoRecorder: cannot record: " + problem);
        std::lock_guard lock(shared_->doneMutex);
        shared_->done = true;
        return;
    }
    shared_->finalStem = settings_.fileStem + "-" + localTimeStamp();
    // Seconds of sound become frames at the file's rate: half a second at 48000 Hz gives 24000.
    // The minimum of 1 keeps the limit above zero.
    auto maxAudio = static_cast<std::int64_t>(settings_.maxQueuedAudioSeconds * format.sampleRate);
    queue_ =
        std::make_unique<EncodeQueue>(settings_.frameBuffers, std::max<std::int64_t>(maxAudio, 1));
    // Set before the thread starts, because run() clears it when the file or the encoder cannot be
    // opened; setting it afterwards could undo that.
    accepting_ = true;
    worker_ = std::thread([this] { run(); });
}

FfmpegVideoRecorder::~FfmpegVideoRecorder() {
    shared_->alive = false;
    accepting_ = false;
    if (worker_.joinable()) {
        // Raised before cancel(), so that run() already sees it when its pop() loop ends. Joining
        // then makes the file paths readable here without a lock.
        shared_->discard = true;
        queue_->cancel();
        worker_.join();
    }
    // Not delivered: nobody will ever hear of the file, so it goes.
    if (!shared_->delivered) {
        std::error_code ignored;
        if (!shared_->finishedFile.empty()) {
            fs::remove(shared_->finishedFile, ignored);
            logInfo("VideoRecorder: discarded " + shared_->finishedFile.string());
        }
        if (!shared_->partialFile.empty()) fs::remove(shared_->partialFile, ignored);
    }
}

bool FfmpegVideoRecorder::commitFrame(const std::uint8_t* rgba, int width, int height, int stride,
                                      std::int64_t timestampNs) {
    return commitPicture(rgba != nullptr, width, height, stride, timestampNs,
                         [&](std::uint8_t* i420) {
                             rgbaToI420(rgba, width, height, stride, i420, format_.width,
                                        format_.height, scaled_);
                         });
}

bool FfmpegVideoRecorder::commitFrameArgb(const std::uint32_t* argb, int width, int height,
                                          int strideWords, std::int64_t timestampNs) {
    // The stride turns from words into bytes, the unit commitPicture() checks in.
    return commitPicture(argb != nullptr, width, height, strideWords * 4, timestampNs,
                         [&](std::uint8_t* i420) {
                             argbToI420(argb, width, height, strideWords, i420, format_.width,
                                        format_.height, scaled_);
                         });
}

// Runs on the committing thread. `convert` is called only once the picture has passed the checks,
// won a frame slot and been given a buffer, so a refused picture costs no conversion. A false
// result covers bad input, skipped and dropped pictures, and a recorder that no longer accepts
// any.
template <class Convert>
bool FfmpegVideoRecorder::commitPicture(bool valid, int width, int height, int stride,
                                        std::int64_t timestampNs, Convert convert) {
    if (!accepting_) return false;
    if (!valid || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        stride < width * 4) {
        if (!loggedBadFrame_.exchange(true))
            logWarning("VideoRecorder: ignored a frame of " + sizeText(width, height) +
                       " with stride " + std::to_string(stride));
        return false;
    }

    // Frames faster than the frame rate are skipped: at most one per frame slot,
    // with a quarter frame's slack for jitter.
    std::int64_t slot = 0;
    if (haveFirstFrame_) {
        double frames =
            static_cast<double>(timestampNs - firstFrameNs_) / kNsPerSecond * format_.frameRate;
        // At 30 frames a second, a picture 20 ms after the first gives floor(0.6 + 0.25) = 0 and
        // is skipped; one at 26 ms gives floor(0.78 + 0.25) = 1 and is taken. A timestamp that
        // runs backwards lands in a used slot and is skipped too.
        slot = static_cast<std::int64_t>(std::floor(frames + 0.25));
        if (slot <= lastSlot_) {
            ++framesSkipped_;
            return false;
        }
    }

    EncodeQueue::Wait wait = EncodeQueue::kForever;
    // In real time a commit waits at most one picture's duration, about 33 ms at 30 frames a
    // second, before the picture is dropped.
    if (settings_.pacing == RecorderPacing::RealTime)
        wait =
            std::chrono::nanoseconds(static_cast<std::int64_t>(kNsPerSecond / format_.frameRate));
    FrameBuffer* buffer = queue_->acquire(wait);
    if (!buffer) {
        // A closed queue means the recording is ending, which does not count as a drop.
        if (!queue_->closed()) noteDroppedFrame();
        return false;
    }
    // The slot and the zero point are taken only once a buffer is in hand, so a dropped picture
    // uses up no slot and a later one can still fill it.
    if (!haveFirstFrame_) {
        haveFirstFrame_ = true;
        firstFrameNs_ = timestampNs;
    }
    lastSlot_ = slot;

    // Converting costs about what copying the picture would, and the queue then
    // holds 1.5 bytes a pixel instead of 4.
    buffer->i420.resize(i420Size(format_.width, format_.height));
    convert(buffer->i420.data());
    buffer->timestampNs = timestampNs;
    // After the push the buffer belongs to the queue and must not be touched here.
    return queue_->push(buffer);
}

// Warns at the first drop and then at most once a second. Drops at 0, 0.3, 0.6 and 1.2 s give two
// warnings: 1 frame (1 in all), then 3 frames (4 in all).
void FfmpegVideoRecorder::noteDroppedFrame() {
    ++framesDropped_;
    ++dropsSinceLog_;
    auto now = std::chrono::steady_clock::now();
    if (lastDropLog_ == std::chrono::steady_clock::time_point{} ||
        now - lastDropLog_ >= std::chrono::seconds(1)) {
        logWarning("VideoRecorder: the encoder is behind; dropped " +
                   std::to_string(dropsSinceLog_) + " frame(s), " +
                   std::to_string(framesDropped_.load()) + " in all");
        lastDropLog_ = now;
        dropsSinceLog_ = 0;
    }
}

bool FfmpegVideoRecorder::commitSamples(const float* interleaved, int frames, int channels,
                                        int sampleRate, std::int64_t timestampNs) {
    if (!accepting_) return false;
    if (!interleaved || frames < 1 || frames > kMaxBlockFrames || channels < 1 ||
        channels > kMaxChannels || sampleRate < 1000 || sampleRate > 384000) {
        if (!loggedBadSound_.exchange(true))
            logWarning("VideoRecorder: ignored sound of " + std::to_string(frames) + " frames, " +
                       std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                       " Hz");
        return false;
    }
    AudioBlock block;
    // The samples are copied, so the caller may reuse its buffer on return. The limits above cap a
    // block at 4194304 × 8 samples.
    block.samples.assign(interleaved, interleaved + static_cast<std::size_t>(frames) * channels);
    // The AAC encoder refuses a whole recording over one NaN; silence it instead.
    for (float& s : block.samples) {
        if (!std::isfinite(s)) s = 0;
    }
    block.frames = frames;
    block.channels = channels;
    block.sampleRate = sampleRate;
    block.timestampNs = timestampNs;

    // Real time: a sound commit never waits (it would hold up the frame); a gap
    // left by dropped sound is filled with silence on the file's timeline.
    EncodeQueue::Wait wait = EncodeQueue::kForever;
    if (settings_.pacing == RecorderPacing::RealTime) wait = std::chrono::nanoseconds(0);
    if (queue_->push(std::move(block), wait)) return true;
    // The closed check comes first, so blocks refused while ending are not counted; only the first
    // real drop is logged.
    if (!queue_->closed() && soundDropped_.fetch_add(1) == 0)
        logWarning("VideoRecorder: the encoder is behind; dropping sound");
    return false;
}

// Only the first call closes the queue, and it returns without waiting: run() completes the file
// once pop() has nothing more. After a failure or a refused format it does nothing.
void FfmpegVideoRecorder::dispose() {
    if (!accepting_.exchange(false)) return;
    queue_->close();
}

// Body of the encoding thread. Every way out passes through end(), so waitUntilDone() wakes
// whether a file was made or not.
void FfmpegVideoRecorder::run() {
    Shared& shared = *shared_;
    auto end = [&] {
        std::lock_guard lock(shared.doneMutex);
        shared.done = true;
        shared.doneSignal.notify_all();
    };
    auto removePartial = [&] {
        std::error_code ignored;
        if (!shared.partialFile.empty()) fs::remove(shared.partialFile, ignored);
        shared.partialFile.clear();
    };
    // The partial file is removed before end() signals, so a waiter finds it gone. Nothing is
    // posted: a failed recording shows only in the log.
    auto fail = [&](const std::string& why) {
        accepting_ = false;
        queue_->cancel();
        removePartial();
        if (!shared.discard) logError("VideoRecorder: " + why + "; the recording is lost");
        end();
    };

    FileResult partial =
        createTemporaryFile(settings_.outputFolder, "." + settings_.fileStem, ".mp4.part");
    if (!partial) return fail(partial.error);
    // Recorded before the encoder opens, so that fail() can remove the file if opening does not
    // work.
    shared.partialFile = partial.path;

    Mp4Encoder encoder;
    Mp4EncoderOptions options{settings_.preset, settings_.encoderThreads, settings_.audioBitrate};
    if (!encoder.open(partial.path.string(), format_, options)) return fail(encoder.error());

    while (std::optional<EncodeItem> item = queue_->pop()) {
        bool ok = item->frame ? encoder.writeFrame(item->frame, *queue_)
                              : encoder.writeSamples(item->audio);
        // Mirrors the encoder's count into an atomic, because stats() may be called from another
        // thread.
        if (item->frame) shared.framesEncoded = encoder.framesWritten();
        if (!ok) return fail(encoder.error());
    }
    if (shared.discard) {
        removePartial();
        return end();
    }
    // Sound alone does not make a recording; without a picture the file is dropped.
    if (encoder.framesWritten() == 0) {
        logWarning("VideoRecorder: disposed before any frame; no file was made");
        removePartial();
        return end();
    }
    if (!encoder.finish()) return fail(encoder.error());
    // Checked again because finish() can take a while and the recorder may be going away by now.
    // If that happens later still, the destructor removes finishedFile after the join.
    if (shared.discard) {
        removePartial();
        return end();
    }
    FileResult finished =
        moveToUniqueName(partial.path, settings_.outputFolder, shared.finalStem, ".mp4");
    if (!finished) return fail(finished.error);
    shared.partialFile.clear();
    std::error_code ec;
    // An absolute path stays valid for the receiver if the working directory changes; if it cannot
    // be worked out, the path is used as it is.
    fs::path full = fs::absolute(finished.path, ec);
    shared.finishedFile = ec ? finished.path : full;
    const std::string path = shared.finishedFile.string();
    logInfo("VideoRecorder: finished " + path + " (" + std::to_string(encoder.framesWritten()) +
            " frames, " + std::to_string(framesDropped_.load()) + " dropped)");

    // Runs on the main thread, and only while the recorder still exists.
    shared.mainThread.post([keep = shared_, path] {
        if (!keep->alive || keep->delivered) return;
        keep->delivered = true;
        if (keep->onFinished) keep->onFinished(path);
    });
    end();
}

// True says only that the thread has ended, not that a file exists. Without dispose() the thread
// ends only on a failure, so call that first.
bool FfmpegVideoRecorder::waitUntilDone(std::chrono::milliseconds timeout) {
    std::unique_lock lock(shared_->doneMutex);
    return shared_->doneSignal.wait_for(lock, timeout, [&] { return shared_->done; });
}

// Each counter is read on its own, so the numbers may be from slightly different moments.
FfmpegVideoRecorder::Stats FfmpegVideoRecorder::stats() const {
    return Stats{shared_->framesEncoded.load(), framesDropped_.load(), framesSkipped_.load(),
                 soundDropped_.load()};
}

// Bad arguments still yield a recorder, one that refuses each commit and makes no callback.
std::unique_ptr<VideoRecorder> FfmpegVideoRecorderFactory::create(
    int width, int height, float frameRate, int sampleRate, int channelCount,
    RecordingFinished onFinished, int bitrate, float keyframeInterval) {
    Mp4Format format{width, height, frameRate, sampleRate, channelCount, bitrate, keyframeInterval};
    return std::make_unique<FfmpegVideoRecorder>(format, std::move(onFinished), mainThread_,
                                                 settings_);
}

}  // namespace bc
