#pragma once
// Rendered stereo audio: two planes of float samples at one sample rate.

#include <cstddef>
#include <vector>

namespace bc::music {

struct Audio {
    int sampleRate = 48000;
    std::vector<float> left;
    std::vector<float> right;

    std::size_t frames() const { return left.size(); }
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

}  // namespace bc::music
