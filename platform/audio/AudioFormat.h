#pragma once
// The one sound format inside the engine: what clips hold, what the mixer
// produces, what the recorder and the window's sound output receive.

namespace bc {

inline constexpr int kAudioSampleRate = 48000;  // frames per second
inline constexpr int kAudioChannels = 2;        // interleaved left, right

}  // namespace bc
