/*
 * Carries the mixer's sound to an SDL output device through a ring buffer, written by a tap on the
 * mixer and read by SDL's audio callback. The tap is added only once a device is open; otherwise
 * the object stays silent.
 */
#include "hosts/desktop/SdlAudioOutput.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Log.h"

namespace bc {

namespace {
constexpr int kRate = 48000;
constexpr int kChannels = 2;
}  // namespace

// The ring holds the longest allowed delay: 0.25 s at 48000 Hz is 12000 frames.
SdlAudioOutput::SdlAudioOutput(AudioMixer& mixer, SdlAudioOutputOptions options)
    : mixer_(mixer),
      ring_(std::make_unique<AudioRingBuffer>(
          static_cast<int>(std::lround(options.maxLatencySeconds * kRate)), kChannels)),
      deviceBufferFrames_(options.deviceBufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("Audio: no sound output, running silent (") + SDL_GetError() + ")");
        return;
    }
    ownsSubsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = static_cast<Uint16>(options.deviceBufferFrames);
    want.callback = &SdlAudioOutput::fill;
    // SDL keeps this pointer for the callback, so the object must stay at its address while the
    // device is open.
    want.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the card really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        logWarning(std::string("Audio: no sound output device, running silent (") + SDL_GetError() +
                   ")");
        return;
    }
    tap_ = mixer_.addTap([ring = ring_.get()](const float* interleaved, int frames, std::int64_t) {
        ring->write(interleaved, frames);
    });
    // SDL opens devices paused; playback starts here, after the tap is in place.
    SDL_PauseAudioDevice(device_, 0);
    logInfo(std::string("Audio: playing on ") + SDL_GetCurrentAudioDriver());
}

// The tap holds a plain pointer to the ring, which is freed only after this body has run.
SdlAudioOutput::~SdlAudioOutput() {
    mixer_.removeTap(tap_);
    // Closing waits for the audio thread's callback to return.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::catchUp() {
    // With the default 1024 frames this keeps 2048, about 43 ms.
    ring_->keepNewest(2 * deviceBufferFrames_);
}

// Runs on SDL's audio thread. A frame is two floats, so 8192 bytes are 1024 frames.
void SdlAudioOutput::fill(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    out->ring_->read(reinterpret_cast<float*>(stream), frames);
}

}  // namespace bc
