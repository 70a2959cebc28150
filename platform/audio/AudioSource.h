#pragma once
// A component that plays one clip through the engine's mixer (the AudioMixer
// service): volume, loop, play on awake. Without a mixer it stays silent and
// says so once.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"

namespace bc {

class AudioSource : public Component {
  public:
    // Scene fields.
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;  // starts playing each time it is enabled

    // From the beginning, also when already playing.
    void play();
    void stop();
    bool isPlaying() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;  // hands field changes to the voice

  private:
    Voice* voice();
    AudioMixer* mixer_ = nullptr;
    VoiceId voice_;
    bool toldNoMixer_ = false;
};

}  // namespace bc
