#pragma once
// A recorder for tests of the code that drives one: it keeps what it was given
// and, when disposed, posts the completion with a made-up path through the
// MainThreadQueue (unless told to fail), exactly as the real one would.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/media/VideoRecorder.h"

namespace bc {

struct FakeRecording {
    int width = 0, height = 0;
    float frameRate = 0;
    int sampleRate = 0, channelCount = 0, bitrate = 0;
    float keyframeInterval = 0;
    std::vector<std::int64_t> frameTimestamps;
    std::int64_t soundFrames = 0;
    bool disposed = false;
    bool destroyed = false;
};

class FakeVideoRecorder final : public VideoRecorder {
  public:
    FakeVideoRecorder(std::shared_ptr<FakeRecording> record, RecordingFinished onFinished,
                      MainThreadQueue& mainThread, std::string path, bool fail)
        : record_(std::move(record)),
          onFinished_(std::move(onFinished)),
          mainThread_(mainThread),
          path_(std::move(path)),
          fail_(fail) {}
    ~FakeVideoRecorder() override {
        *alive_ = false;
        record_->destroyed = true;
    }

    bool commitFrame(const std::uint8_t*, int, int, int, std::int64_t timestampNs) override {
        if (record_->disposed) return false;
        record_->frameTimestamps.push_back(timestampNs);
        return true;
    }
    bool commitSamples(const float*, int frames, int, int, std::int64_t) override {
        if (record_->disposed) return false;
        record_->soundFrames += frames;
        return true;
    }
    void dispose() override {
        if (record_->disposed) return;
        record_->disposed = true;
        if (fail_) return;
        mainThread_.post([alive = alive_, cb = onFinished_, path = path_] {
            if (*alive) cb(path);
        });
    }

  private:
    std::shared_ptr<FakeRecording> record_;
    RecordingFinished onFinished_;
    MainThreadQueue& mainThread_;
    std::string path_;
    bool fail_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class FakeVideoRecorderFactory final : public VideoRecorderFactory {
  public:
    explicit FakeVideoRecorderFactory(MainThreadQueue& mainThread) : mainThread_(mainThread) {}

    // The path the next recordings report; "fail" makes them never call back.
    std::string path = "/fake/recording.mp4";
    bool fail = false;
    // One entry per create(), oldest first.
    std::vector<std::shared_ptr<FakeRecording>> recordings;

    std::unique_ptr<VideoRecorder> create(int width, int height, float frameRate, int sampleRate,
                                          int channelCount, RecordingFinished onFinished,
                                          int bitrate, float keyframeInterval) override {
        auto record = std::make_shared<FakeRecording>();
        *record = FakeRecording{width,        height,  frameRate,       sampleRate,
                                channelCount, bitrate, keyframeInterval};
        recordings.push_back(record);
        return std::make_unique<FakeVideoRecorder>(record, std::move(onFinished), mainThread_, path,
                                                   fail);
    }

  private:
    MainThreadQueue& mainThread_;
};

}  // namespace bc
