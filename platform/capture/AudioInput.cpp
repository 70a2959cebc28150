/*
 * Registers a tap on the listener's mixer that hands each block of samples to the recorder; mixer_
 * doubles as the live flag, so null means there is no tap to remove.
 */
#include "platform/capture/AudioInput.h"

#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioListener.h"

namespace bc {

AudioInput::AudioInput(VideoRecorder& recorder, RecordingClock& clock, AudioListener& listener)
    : recorder_(recorder), mixer_(listener.mixer()) {
    if (!mixer_) return;
    // The next frame the mixer makes is heard "now" on the recording clock.
    offsetNs_ = clock.timestampNs() - mixer_->timestampNs();
    // With the recording clock at 5000 and the mixer at 2000, the offset is 3000, so a block at
    // stream time 2500 is stamped 5500.
    tap_ = mixer_->addTap([this](const float* samples, int frames, std::int64_t streamNs) {
        recorder_.commitSamples(samples, frames, kAudioChannels, kAudioSampleRate,
                                streamNs + offsetNs_);
    });
}

AudioInput::~AudioInput() {
    dispose();
}

void AudioInput::dispose() {
    if (!mixer_) return;
    mixer_->removeTap(tap_);
    mixer_ = nullptr;
}

}  // namespace bc
