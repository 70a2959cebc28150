#pragma once
// A Mersenne Twister from a given seed: the same seed gives the same numbers,
// so tests can replay a run.

#include <cstdint>
#include <random>

#include "platform/system/RandomSource.h"

namespace bc {

class SeededRandomSource : public RandomSource {
  public:
    explicit SeededRandomSource(std::uint32_t seed) : engine_(seed) {}

    int uniformInt(int min, int max) override {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    // 24 random bits scaled by 2^-24: exact in a float, so never rounds up to 1
    // (as std::uniform_real_distribution<float> can).
    float uniformFloat() override { return static_cast<float>(engine_() >> 8) * 0x1p-24f; }

  private:
    std::mt19937 engine_;
};

}  // namespace bc
