#pragma once
// Feeds what a scene's audio listener hears to a recorder, stamped on the
// recording's clock, until disposed.
//
// Blocks are stamped from the mixer's own timeline (mapped onto the recording
// clock once, when the input is made), not from the clock at the moment a block
// is handed over: several blocks mixed in one frame keep their true spacing.

#include <cstdint>

#include "platform/audio/AudioMixer.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/VideoRecorder.h"

namespace bc {

class AudioListener;

class AudioInput {
  public:
    // `recorder`, `clock` and the listener's mixer must outlive the input or
    // its dispose(). A listener with no mixer gives an input that commits nothing.
    AudioInput(VideoRecorder& recorder, RecordingClock& clock, AudioListener& listener);
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    // Stops committing. Idempotent.
    void dispose();
    bool disposed() const { return !mixer_; }

  private:
    VideoRecorder& recorder_;
    AudioMixer* mixer_ = nullptr;
    TapId tap_;
    std::int64_t offsetNs_ = 0;  // recording clock time minus mixer stream time
};

}  // namespace bc
