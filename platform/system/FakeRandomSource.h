#pragma once
// A scripted random source: queued values come out first, in order; after them
// the numbers of a fixed seed. Records every integer range asked for.

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/SeededRandomSource.h"

namespace bc {

class FakeRandomSource final : public RandomSource {
  public:
    explicit FakeRandomSource(std::uint32_t seed = 1) : fallback_(seed) {}

    void queueInt(int value) { ints_.push_back(value); }
    void queueFloat(float value) { floats_.push_back(value); }

    // A queued value outside the range asked for is a mistake in the test: throws.
    int uniformInt(int min, int max) override {
        intRanges.emplace_back(min, max);
        if (ints_.empty()) return fallback_.uniformInt(min, max);
        int v = ints_.front();
        ints_.pop_front();
        if (max > min ? (v < min || v >= max) : v != min) {
            throw std::logic_error("queued random " + std::to_string(v) + " is outside [" +
                                   std::to_string(min) + ", " + std::to_string(max) + ")");
        }
        return v;
    }
    float uniformFloat() override {
        if (floats_.empty()) return fallback_.uniformFloat();
        float v = floats_.front();
        floats_.pop_front();
        if (v < 0.0f || v >= 1.0f) throw std::logic_error("queued random float outside [0, 1)");
        return v;
    }

    std::vector<std::pair<int, int>> intRanges;

  private:
    SeededRandomSource fallback_;
    std::deque<int> ints_;
    std::deque<float> floats_;
};

}  // namespace bc
