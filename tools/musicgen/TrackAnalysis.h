#pragma once
// What a listener would check by ear, in numbers: how loud each stretch of a
// track is, and how bright it sounds (bells and celesta raise the centroid).

#include <vector>

#include "tools/musicgen/Audio.h"

namespace bc::music {

// RMS of the mono mix over consecutive windows, in dBFS (-120 for silence).
std::vector<double> rmsEnvelope(const Audio& audio, double windowSeconds);

// Spectral centroid in Hz of the mono mix over consecutive windows (a 4096-point
// Hann-windowed spectrum at each window's start); 0 for a silent window.
std::vector<double> spectralCentroids(const Audio& audio, double windowSeconds);

// Energy share of the spectrum above `hertz`, over the whole track (0..1).
double energyAbove(const Audio& audio, double hertz);

}  // namespace bc::music
