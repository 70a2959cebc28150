#pragma once
// The scene's ear. The host advances the engine's mixer each frame on the
// unscaled clock (see AudioMixerDriver); a listener lets scene code tap what
// it hears (the recorder's audio input) and sets the master volume.

#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"

namespace bc {

class AudioListener : public Component {
  public:
    float volume = 1.0f;

    // A tap on the mixed stream, removed when the listener goes away.
    TapId addTap(AudioMixer::Tap tap);
    void removeTap(TapId id);
    AudioMixer* mixer() const;

    void onEnable() override;
    void onDestroy() override;

  private:
    std::vector<TapId> taps_;
};

// Keeps the mixer's timeline on the engine's unscaled clock: after each frame's
// render, the mixer produces the sound up to the frame's time.
void driveMixerFromEngine(class Engine& engine, AudioMixer& mixer);

}  // namespace bc
