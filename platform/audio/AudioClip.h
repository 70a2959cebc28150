#pragma once
// Decoded sound ready for the mixer: interleaved float PCM in the engine's format
// (48000 Hz, stereo). Immutable once made, so any number of voices share one clip
// through a shared_ptr. Files become clips through an AudioClipLoader.

#include <cstdint>
#include <string>
#include <vector>

namespace bc {

class AudioClip {
  public:
    // `interleaved` holds left/right pairs at kAudioSampleRate. Non-finite samples
    // become silence; an unpaired last sample is dropped with a warning.
    AudioClip(std::string name, std::vector<float> interleaved);

    const std::string& name() const { return name_; }
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size() / 2); }
    double seconds() const;
    // frames() * 2 floats, valid as long as the clip lives.
    const float* samples() const { return samples_.data(); }

  private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace bc
