#pragma once
// Programme loudness (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and
// relative gates) and a normaliser that brings a track to a target loudness
// under a sample-peak ceiling, limiting the few peaks that would pass it.

#include "tools/musicgen/Audio.h"

namespace bc::music {

inline constexpr double kSilenceLufs = -70.0;

// Integrated loudness in LUFS; kSilenceLufs for silence or audio shorter than a block.
// Weighting filters are defined at 48 kHz, the rate of every track here.
double integratedLoudness(const Audio& audio);
// The largest absolute sample of either channel.
float samplePeak(const Audio& audio);

struct Normalisation {
    double targetLufs = -16.0;
    double ceiling = 0.84;  // about -1.5 dBFS, headroom for the lossy encoder
    bool loops = false;     // the limiter then looks ahead across the loop's seam
};

struct NormalisationResult {
    double lufsBefore = kSilenceLufs;
    double gainDb = 0;
    double lufsAfter = kSilenceLufs;
    float peakAfter = 0;
    double limitedShare = 0;  // share of samples the limiter turned down
};

// Silence stays silence (no gain is applied to it).
NormalisationResult normalise(Audio& audio, const Normalisation& how = {});

}  // namespace bc::music
