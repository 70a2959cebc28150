#pragma once
// Sound ready for the mixer, in the engine's format (48000 Hz, stereo): either
// decoded whole into memory, or streamed, decoded from its file while it plays.
// Immutable once made, so any number of voices share one clip through a
// shared_ptr; each playing voice reads it through its own AudioStream. Files
// become clips through an AudioClipLoader.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioStream.h"

namespace bc {

class AudioClip {
  public:
    // Opens the sound from its first frame; nullptr (logged) when it cannot.
    using StreamOpener = std::function<std::unique_ptr<AudioStream>()>;

    // In memory: `interleaved` holds left/right pairs at kAudioSampleRate.
    // Non-finite samples become silence; an unpaired last sample is dropped with
    // a warning.
    AudioClip(std::string name, std::vector<float> interleaved);
    // Streamed: every play opens a new stream with `open`. `frames` is the
    // length the file declares, for callers that ask; the stream ends where
    // the sound does.
    AudioClip(std::string name, std::int64_t frames, StreamOpener open);

    const std::string& name() const { return name_; }
    bool isStreamed() const { return static_cast<bool>(open_); }
    std::int64_t frames() const { return frames_; }
    double seconds() const;
    // frames() * 2 floats, valid as long as the clip lives; nullptr when streamed.
    const float* samples() const { return open_ ? nullptr : samples_.data(); }

    // The sound from its first frame, for a voice. The clip must outlive it.
    std::unique_ptr<AudioStream> openStream() const;

  private:
    std::string name_;
    std::vector<float> samples_;
    std::int64_t frames_ = 0;
    StreamOpener open_;
};

}  // namespace bc
