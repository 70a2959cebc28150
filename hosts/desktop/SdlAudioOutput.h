#pragma once
// The mixer's sound on the sound card: a tap on the mixer fills a ring buffer
// (main thread), SDL's audio thread empties it into an output device at
// 48000 Hz stereo float. At most `maxLatencySeconds` of sound wait in between;
// when the game falls behind the card hears silence, never old sound.
//
// No audio device (none installed, none free, a headless machine) logs one
// warning and the app runs silent.

#include <memory>

#include "hosts/desktop/AudioRingBuffer.h"
#include "platform/audio/AudioMixer.h"

namespace bc {

struct SdlAudioOutputOptions {
    double maxLatencySeconds = 0.25;
    int deviceBufferFrames = 1024;  // what the card asks for at a time
};

class SdlAudioOutput {
  public:
    SdlAudioOutput(AudioMixer& mixer, SdlAudioOutputOptions options = {});
    // Stops the device and takes the tap off the mixer.
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // After a long frame (a hitch, the first frame) the sound of all of it waits
    // at once; this drops all but the newest two device buffers of it, so the
    // sound goes on in step with the picture instead of late by the backlog.
    void catchUp();

    bool playing() const { return device_ != 0; }
    const AudioRingBuffer& buffer() const { return *ring_; }

  private:
    static void fill(void* self, unsigned char* stream, int bytes);

    AudioMixer& mixer_;
    std::unique_ptr<AudioRingBuffer> ring_;
    int deviceBufferFrames_;
    TapId tap_;
    unsigned device_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace bc
