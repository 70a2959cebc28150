#pragma once
// Clips made of known samples and a tap that keeps what the mixer hands it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace bc::test {

// Every frame (left, right) the same.
inline std::shared_ptr<const AudioClip> constantClip(float left, float right, std::int64_t frames) {
    std::vector<float> s;
    for (std::int64_t i = 0; i < frames; ++i) {
        s.push_back(left);
        s.push_back(right);
    }
    return std::make_shared<const AudioClip>("constant", std::move(s));
}

// Frame i is ((i + 1) / 1000, -(i + 1) / 1000): each frame tells where it came from.
inline float rampValue(std::int64_t frame) {
    return static_cast<float>(frame + 1) / 1000.0f;
}
inline std::shared_ptr<const AudioClip> rampClip(std::int64_t frames) {
    std::vector<float> s;
    for (std::int64_t i = 0; i < frames; ++i) {
        s.push_back(rampValue(i));
        s.push_back(-rampValue(i));
    }
    return std::make_shared<const AudioClip>("ramp", std::move(s));
}

struct Capture {
    struct Block {
        std::int64_t timestampNs;
        int frames;
    };
    std::vector<float> samples;
    std::vector<Block> blocks;

    AudioMixer::Tap tap() {
        return [this](const float* s, int frames, std::int64_t ts) {
            samples.insert(samples.end(), s, s + frames * 2);
            blocks.push_back({ts, frames});
        };
    }
    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
    float left(std::int64_t frame) const { return samples[static_cast<std::size_t>(frame) * 2]; }
    float right(std::int64_t frame) const {
        return samples[static_cast<std::size_t>(frame) * 2 + 1];
    }
};

// Lines of the current log, from index `from` on, that contain `text`.
inline int countLogLines(const std::string& text, std::size_t from = 0) {
    int n = 0;
    auto lines = Log::current().lines();
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].text.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace bc::test
