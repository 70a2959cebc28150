#pragma once
// The engine's sound: sums every playing voice into one stereo stream at 48000 Hz
// and hands it, block by block, to whoever taps it (the recorder, the window's
// sound output).
//
// Timeline: the stream starts at frame 0 when the mixer is made. The engine moves
// it each frame with advanceTo(seconds since then, on its unscaled clock, real or
// simulated); the mixer then has produced exactly round(seconds * 48000) frames in
// all, whatever the steps, so sound never drifts from the clock. A tap is told the
// time of each block's first frame in nanoseconds on this same timeline.
//
// Main thread only. Taps run inside advanceTo()/mix(). In steady state (no voice or
// tap added) producing sound from clips in memory allocates nothing; a streamed
// clip decodes its file as it plays.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Voice.h"

namespace bc {

struct AudioMixerOptions {
    int blockFrames = 1024;  // most frames handed to a tap in one call
};

// Names a voice; stale once the voice is destroyed (generation checked).
struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no voice
    friend bool operator==(VoiceId, VoiceId) = default;
};

struct TapId {
    std::uint64_t value = 0;  // 0: no tap
    friend bool operator==(TapId, TapId) = default;
};

class AudioMixer {
  public:
    // `interleaved` holds `frames` stereo frames, valid only during the call;
    // `timestampNs` is the stream time of the first one.
    using Tap = std::function<void(const float* interleaved, int frames, std::int64_t timestampNs)>;

    explicit AudioMixer(AudioMixerOptions options = {});
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // --- voices
    VoiceId createVoice(std::string name = {});
    // The voice, or nullptr once it was destroyed.
    Voice* voice(VoiceId id);
    // Silences and frees it; a stale id is ignored.
    void destroyVoice(VoiceId id);
    std::size_t voiceCount() const { return liveVoices_; }

    // Scales the whole mix, as a listener's volume does; clamped to [0, 1].
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // --- taps
    // A tap added inside a tap callback gets blocks from the next one on.
    TapId addTap(Tap tap);
    // Safe anywhere, inside a tap callback too (its own tap included): a removed tap
    // gets no further call. Unknown ids are ignored.
    void removeTap(TapId id);

    // --- producing sound
    // Produces the frames between the last position and round(seconds * 48000).
    // Going back (or NaN) produces nothing.
    void advanceTo(double seconds);
    // Produces `frames` more frames.
    void mix(std::int64_t frames);

    std::int64_t framePosition() const { return position_; }            // frames produced so far
    std::int64_t timestampNs() const { return framesToNs(position_); }  // of the next frame
    // Stream time of frame `frames`, rounded to the nearest nanosecond.
    static std::int64_t framesToNs(std::int64_t frames);

  private:
    struct Slot {
        std::unique_ptr<Voice> voice;
        std::uint32_t generation = 1;
    };
    struct TapEntry {
        TapId id;
        Tap fn;
        bool removed = false;
        bool toldFailure = false;
    };

    void mixBlock(int frames);
    void deliver(int frames);

    AudioMixerOptions options_;
    std::vector<float> block_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveVoices_ = 0;
    std::vector<TapEntry> taps_;
    std::vector<TapEntry> addedTaps_;  // added during delivery, joined after it
    std::uint64_t nextTap_ = 1;
    bool delivering_ = false;
    float masterVolume_ = 1.0f;
    std::int64_t position_ = 0;
};

}  // namespace bc
