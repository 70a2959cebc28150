#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"

namespace bc {

AudioClip::AudioClip(std::string name, std::vector<float> interleaved)
    : name_(std::move(name)), samples_(std::move(interleaved)) {
    if (samples_.size() % kAudioChannels != 0) {
        logWarning("AudioClip '" + name_ + "': odd sample count, last sample dropped");
        samples_.pop_back();
    }
    // A NaN would poison every sum it joins, all the way into the recorded file.
    for (float& s : samples_) {
        if (!std::isfinite(s)) s = 0.0f;
    }
}

double AudioClip::seconds() const {
    return static_cast<double>(frames()) / static_cast<double>(kAudioSampleRate);
}

}  // namespace bc
