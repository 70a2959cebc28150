#pragma once
// The MP4 recorder on FFmpeg. Frames (converted to the encoder's size and
// format as they are copied) and sound go into a bounded queue and are encoded
// on a thread of the recorder's own (Mp4Encoder); the file is written
// under a temporary name in the output folder and renamed to a free final name
// (RecorderSettings::fileStem-<date>-<time>.mp4) once complete. The completion
// callback is posted to the MainThreadQueue and runs only while the recorder
// still exists.
//
// Sizes must be even (yuv420p): an odd or out-of-range size is refused with an
// error, and so is any other bad argument. Disposing without a single frame
// leaves no file and never calls back. Destroy on the main thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/media/Mp4Encoder.h"
#include "platform/media/RecorderSettings.h"
#include "platform/media/VideoRecorder.h"

namespace bc {

class EncodeQueue;

class FfmpegVideoRecorder final : public VideoRecorder {
  public:
    FfmpegVideoRecorder(const Mp4Format& format, RecordingFinished onFinished,
                        MainThreadQueue& mainThread, const RecorderSettings& settings);
    // Discards a recording whose callback has not run yet: stops the encoder,
    // removes its file, and the posted callback (if any) does nothing.
    ~FfmpegVideoRecorder() override;

    bool commitFrame(const std::uint8_t* rgba, int width, int height, int stride,
                     std::int64_t timestampNs) override;
    bool commitFrameArgb(const std::uint32_t* argb, int width, int height, int strideWords,
                         std::int64_t timestampNs) override;
    bool commitSamples(const float* interleaved, int frames, int channels, int sampleRate,
                       std::int64_t timestampNs) override;
    void dispose() override;

    // Blocks until the encoding thread has ended (file finished or abandoned);
    // false when `timeout` passed first. For tools and tests.
    bool waitUntilDone(std::chrono::milliseconds timeout);

    struct Stats {
        std::int64_t framesEncoded = 0;
        std::int64_t framesDropped = 0;  // real time: the encoder was behind
        std::int64_t framesSkipped = 0;  // came faster than the frame rate
        std::int64_t soundDropped = 0;   // blocks of sound, real time only
    };
    Stats stats() const;

  private:
    struct Shared;
    // Either picture: converted into a free buffer of the queue by `convert`.
    template <class Convert>
    bool commitPicture(bool valid, int width, int height, int stride, std::int64_t timestampNs,
                       Convert convert);
    void run();
    void noteDroppedFrame();

    Mp4Format format_;
    RecorderSettings settings_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<EncodeQueue> queue_;
    std::thread worker_;
    std::atomic<bool> accepting_{false};

    // Producer side of the picture (the thread that commits frames).
    bool haveFirstFrame_ = false;
    std::int64_t firstFrameNs_ = 0;
    std::int64_t lastSlot_ = -1;
    std::vector<std::uint8_t> scaled_;  // a picture of another size, scaled
    std::chrono::steady_clock::time_point lastDropLog_{};
    std::int64_t dropsSinceLog_ = 0;
    std::atomic<std::int64_t> framesDropped_{0};
    std::atomic<std::int64_t> framesSkipped_{0};
    std::atomic<std::int64_t> soundDropped_{0};
    std::atomic<bool> loggedBadFrame_{false};
    std::atomic<bool> loggedBadSound_{false};
};

// The platform service on FFmpeg: every recorder it makes shares its settings
// and posts completions to `mainThread`.
class FfmpegVideoRecorderFactory final : public VideoRecorderFactory {
  public:
    FfmpegVideoRecorderFactory(MainThreadQueue& mainThread, RecorderSettings settings)
        : mainThread_(mainThread), settings_(std::move(settings)) {}
    std::unique_ptr<VideoRecorder> create(int width, int height, float frameRate, int sampleRate,
                                          int channelCount, RecordingFinished onFinished,
                                          int bitrate, float keyframeInterval) override;

  private:
    MainThreadQueue& mainThread_;
    RecorderSettings settings_;
};

}  // namespace bc
