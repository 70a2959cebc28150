#pragma once
// Follows a time source it is given (the engine's unscaled seconds): a headless
// run records its simulated time, however fast the machine renders it.

#include <cmath>
#include <functional>
#include <utility>

#include "platform/media/RecordingClock.h"

namespace bc {

class SimulatedRecordingClock final : public RecordingClock {
  public:
    // `seconds` is read once now (the clock's zero) and at every timestamp.
    explicit SimulatedRecordingClock(std::function<double()> seconds)
        : seconds_(std::move(seconds)), start_(seconds_()) {}

    // Never goes back, even if the source does.
    std::int64_t timestampNs() override {
        auto ns = static_cast<std::int64_t>(std::llround((seconds_() - start_) * 1e9));
        if (ns > last_) last_ = ns;
        return last_;
    }

  private:
    std::function<double()> seconds_;
    double start_;
    std::int64_t last_ = 0;
};

class SimulatedRecordingClockFactory final : public RecordingClockFactory {
  public:
    explicit SimulatedRecordingClockFactory(std::function<double()> seconds)
        : seconds_(std::move(seconds)) {}
    std::unique_ptr<RecordingClock> create() override {
        return std::make_unique<SimulatedRecordingClock>(seconds_);
    }

  private:
    std::function<double()> seconds_;
};

}  // namespace bc
