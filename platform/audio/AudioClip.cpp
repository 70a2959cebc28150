/*
 * Holds a sound either as a sample buffer or as a function that opens a stream, and gives each
 * caller of openStream() its own read position. The in-memory constructor cleans the samples once,
 * so reads can hand out pointers into the shared buffer without copying or checking. openStream()
 * picks the path by whether an opener is set.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"

namespace bc {

namespace {

// A view over a clip's samples in memory, moving forward.
class MemoryStream final : public AudioStream {
  public:
    MemoryStream(const float* samples, std::int64_t frames) : samples_(samples), frames_(frames) {}

    int read(const float** frames, int maxFrames) override {
        // The minimum is taken in 64 bits, so narrowing cannot overflow. With 2500 frames and
        // maxFrames 1024, reads return 1024, 1024, 452, then 0.
        const auto n = static_cast<int>(std::min<std::int64_t>(maxFrames, frames_ - position_));
        if (n <= 0) return 0;
        *frames = samples_ + position_ * kAudioChannels;
        position_ += n;
        return n;
    }
    bool atEnd() override { return position_ >= frames_; }
    bool rewind() override {
        position_ = 0;
        return true;
    }

  private:
    const float* samples_;
    std::int64_t frames_;
    std::int64_t position_ = 0;
};

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> interleaved)
    : name_(std::move(name)), samples_(std::move(interleaved)) {
    // With two channels the remainder can only be 1, so one pop_back() restores whole pairs.
    if (samples_.size() % kAudioChannels != 0) {
        logWarning("AudioClip '" + name_ + "': odd sample count, last sample dropped");
        samples_.pop_back();
    }
    // A NaN would poison every sum it joins, all the way into the recorded file.
    for (float& s : samples_) {
        if (!std::isfinite(s)) s = 0.0f;
    }
    frames_ = static_cast<std::int64_t>(samples_.size() / kAudioChannels);
}

// A negative declared length counts as 0.
AudioClip::AudioClip(std::string name, std::int64_t frames, StreamOpener open)
    : name_(std::move(name)), frames_(std::max<std::int64_t>(frames, 0)), open_(std::move(open)) {}

double AudioClip::seconds() const {
    return static_cast<double>(frames_) / static_cast<double>(kAudioSampleRate);
}

std::unique_ptr<AudioStream> AudioClip::openStream() const {
    if (open_) return open_();
    return std::make_unique<MemoryStream>(samples_.data(), frames_);
}

}  // namespace bc
