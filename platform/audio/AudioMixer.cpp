/*
 * Sums the playing voices into fixed-size blocks and passes each block to the taps. advanceTo()
 * turns clock time into a frame count, and mix() cuts that count into blocks; position_ moves on
 * only after a block is delivered. Voices sit in reusable slots whose generation tells an old id
 * from a new one. While delivering_ is set, tap changes are deferred and nested mixing is refused,
 * because both would disturb the list and the block in use.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"

namespace bc {

namespace {

// Sums stay as they are up to the knee; above it they bend smoothly towards 1
// instead of clipping hard, so two loud voices together do not crackle.
constexpr float kKnee = 0.9f;

// The bend meets the straight part at the knee and stays within 1. For 1.0 the excess 0.1 is
// scaled to 1, tanh gives about 0.762, and the result is about 0.976; -1.0 gives -0.976.
float softLimit(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return std::copysign(bent, x);
}

}  // namespace

AudioMixer::AudioMixer(AudioMixerOptions options) : options_(options) {
    assert(options_.blockFrames > 0 && "AudioMixer: blockFrames must be positive");
    // With asserts compiled out a bad size falls back to the default, since mix() would never
    // finish with blocks of zero frames.
    if (options_.blockFrames <= 0) options_.blockFrames = AudioMixerOptions{}.blockFrames;
    block_.resize(static_cast<std::size_t>(options_.blockFrames) * kAudioChannels);
}

VoiceId AudioMixer::createVoice(std::string name) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        // A reused slot keeps the generation raised by destroyVoice(), so ids of its former voice
        // stay stale.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.voice = std::make_unique<Voice>(std::move(name));
    ++liveVoices_;
    return VoiceId{index, slot.generation};
}

Voice* AudioMixer::voice(VoiceId id) {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.voice.get() : nullptr;
}

void AudioMixer::destroyVoice(VoiceId id) {
    if (!voice(id)) return;
    Slot& slot = slots_[id.index];
    slot.voice.reset();
    // Generation 0 means "no voice", so skip it when the counter wraps.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(id.index);
    --liveVoices_;
}

void AudioMixer::setMasterVolume(float volume) {
    masterVolume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

TapId AudioMixer::addTap(Tap tap) {
    TapId id{nextTap_++};
    (delivering_ ? addedTaps_ : taps_).push_back(TapEntry{id, std::move(tap)});
    return id;
}

void AudioMixer::removeTap(TapId id) {
    // A tap added and removed within one delivery is found only in addedTaps_, so both lists are
    // searched.
    for (auto* list : {&taps_, &addedTaps_}) {
        for (TapEntry& tap : *list) {
            if (tap.id == id) tap.removed = true;
        }
    }
    // Inside a delivery the entry is only marked: the callback running may be it.
    if (!delivering_) std::erase_if(taps_, [](const TapEntry& t) { return t.removed; });
}

void AudioMixer::advanceTo(double seconds) {
    // Written as a negated test so that NaN is caught too, before llround() has to convert it.
    if (!(seconds >= 0.0)) return;
    // The target comes from the total time, not from the step, so rounding errors do not add up.
    // At 144 frames per second the targets are 333, 667 and 1000, which makes steps of 333, 334
    // and 333.
    const auto target = static_cast<std::int64_t>(std::llround(seconds * kAudioSampleRate));
    if (target > position_) mix(target - position_);
}

void AudioMixer::mix(std::int64_t frames) {
    if (delivering_) {
        logError("AudioMixer: mixing from inside a tap callback is ignored");
        return;
    }
    while (frames > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(frames, options_.blockFrames));
        mixBlock(n);
        deliver(n);
        position_ += n;
        frames -= n;
    }
}

void AudioMixer::mixBlock(int frames) {
    float* out = block_.data();
    const int count = frames * kAudioChannels;
    std::fill(out, out + count, 0.0f);
    for (Slot& slot : slots_) {
        Voice* v = slot.voice.get();
        // mixInto() uses the clip without checking it, so the test for a clip has to stay here.
        if (v && v->isPlaying() && v->clip()) v->mixInto(out, frames, v->volume() * masterVolume_);
    }
    for (int i = 0; i < count; ++i) out[i] = softLimit(out[i]);
}

void AudioMixer::deliver(int frames) {
    const std::int64_t stamp = framesToNs(position_);
    delivering_ = true;
    // The list holds still during the walk: additions wait aside, removals only mark.
    for (TapEntry& tap : taps_) {
        if (tap.removed) continue;
        try {
            tap.fn(block_.data(), frames, stamp);
        } catch (const std::exception& e) {
            if (!tap.toldFailure) logError(std::string("AudioMixer: a tap failed: ") + e.what());
            tap.toldFailure = true;
        } catch (...) {
            if (!tap.toldFailure) logError("AudioMixer: a tap failed");
            tap.toldFailure = true;
        }
    }
    delivering_ = false;
    std::erase_if(taps_, [](const TapEntry& t) { return t.removed; });
    if (!addedTaps_.empty()) {
        for (TapEntry& tap : addedTaps_) {
            if (!tap.removed) taps_.push_back(std::move(tap));
        }
        addedTaps_.clear();
    }
}

std::int64_t AudioMixer::framesToNs(std::int64_t frames) {
    // Split into whole seconds first so long runs cannot overflow.
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    // Multiplying the whole count by 1e9 would overflow 64 bits after about 53 hours of sound.
    // Adding half the rate before dividing rounds to nearest: frame 2 is 41666.67 ns and gives
    // 41667.
    const std::int64_t seconds = frames / kAudioSampleRate;
    const std::int64_t rest = frames % kAudioSampleRate;
    return seconds * kNsPerSecond + (rest * kNsPerSecond + kAudioSampleRate / 2) / kAudioSampleRate;
}

}  // namespace bc
