/*
 * Connects scene code to the mixer, which is looked up among the engine's services on each call
 * instead of being kept. Ids of added taps are remembered so that destroying the component removes
 * them. The function at the end moves the mixer forward after each render.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace bc {

AudioMixer* AudioListener::mixer() const {
    return engine().services().find<AudioMixer>();
}

TapId AudioListener::addTap(AudioMixer::Tap tap) {
    AudioMixer* m = mixer();
    if (!m) {
        engine().log().warning("AudioListener on '" + name() + "': no audio mixer to tap");
        return {};
    }
    TapId id = m->addTap(std::move(tap));
    taps_.push_back(id);
    return id;
}

void AudioListener::removeTap(TapId id) {
    if (AudioMixer* m = mixer()) m->removeTap(id);
    std::erase(taps_, id);
}

void AudioListener::onEnable() {
    if (AudioMixer* m = mixer()) m->setMasterVolume(volume);
}

void AudioListener::onDestroy() {
    if (AudioMixer* m = mixer()) {
        for (TapId id : taps_) m->removeTap(id);
    }
    taps_.clear();
}

void driveMixerFromEngine(Engine& engine, AudioMixer& mixer) {
    // The hook holds references, so the mixer must outlive the last frame the engine runs.
    engine.addHook(FramePhase::AfterRender,
                   [&engine, &mixer] { mixer.advanceTo(engine.time().unscaledTimeExact()); });
}

}  // namespace bc
