/*
 * Drives one mixer voice on behalf of a scene object. The voice is made in awake() or, if no mixer
 * was there yet, by a later play(); disabling stops it and destruction gives it back. Only the
 * voice's id is kept and looked up on each use, so a destroyed voice reads as null.
 */
#include "platform/audio/AudioSource.h"

#include "platform/engine/Engine.h"

namespace bc {

void AudioSource::awake() {
    mixer_ = engine().services().find<AudioMixer>();
    if (mixer_) voice_ = mixer_->createVoice(name());
}

Voice* AudioSource::voice() {
    if (!mixer_) {
        if (!toldNoMixer_) {
            toldNoMixer_ = true;
            engine().log().warning("AudioSource on '" + name() +
                                   "': no audio mixer, staying silent");
        }
        return nullptr;
    }
    return mixer_->voice(voice_);
}

void AudioSource::play() {
    if (!mixer_ && !destroying()) mixer_ = engine().services().find<AudioMixer>();
    if (mixer_ && voice_.generation == 0) voice_ = mixer_->createVoice(name());
    Voice* v = voice();
    if (!v) return;
    // A clip assigned during playback is picked up here and not in lateUpdate(), so it waits for
    // the next play().
    if (v->clip() != clip) v->setClip(clip);
    v->setVolume(volume);
    v->setLoop(loop);
    v->play();
}

void AudioSource::stop() {
    if (mixer_) {
        if (Voice* v = mixer_->voice(voice_)) v->stop();
    }
}

bool AudioSource::isPlaying() const {
    if (!mixer_) return false;
    const Voice* v = mixer_->voice(voice_);
    return v && v->isPlaying();
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    if (mixer_) mixer_->destroyVoice(voice_);
    voice_ = {};
}

void AudioSource::lateUpdate() {
    if (!mixer_) return;
    if (Voice* v = mixer_->voice(voice_)) {
        v->setVolume(volume);
        v->setLoop(loop);
    }
}

}  // namespace bc
