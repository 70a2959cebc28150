#pragma once
// What an audio source drives: one clip, played from its beginning once or looping,
// at a volume. Voices are made and owned by an AudioMixer, which hears them; main
// thread only. Changes take effect from the next frame the mixer produces.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace bc {

class Voice {
  public:
    explicit Voice(std::string name = {});

    const std::string& name() const { return name_; }

    // Setting a clip stops the voice; nullptr leaves it with nothing to play.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    // Clamped to [0, 1]; NaN reads as 0.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // At the clip's end a looping voice goes on from its first frame, with no gap.
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    // From the clip's first frame, also when already playing or paused. Without a
    // clip nothing plays: the voice logs that once and isPlaying() stays false;
    // a streamed clip whose file cannot be opened does not play either (logged).
    void play();
    // Silent, and back to the beginning (a streamed clip's decoder is let go).
    void stop();
    // Silent, keeping the position for resume(); only while playing.
    void pause();
    // Goes on from where pause() left; nothing when not paused.
    void resume();

    // True from play() until stop(), pause() or the end of a clip that does not loop.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // The clip frame heard next; 0 when stopped or ended.
    std::int64_t position() const { return position_; }
    double time() const;

  private:
    friend class AudioMixer;
    // Adds the next `frames` frames times `gain` into `out`; moves the position on.
    void mixInto(float* out, int frames, float gain);

    std::string name_;
    std::shared_ptr<const AudioClip> clip_;
    std::unique_ptr<AudioStream> stream_;  // open while playing or paused; goes before clip_
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool toldNoClip_ = false;
    std::int64_t position_ = 0;
};

}  // namespace bc
