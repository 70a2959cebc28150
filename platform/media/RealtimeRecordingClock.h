#pragma once
// Wall time from the monotonic clock: for recordings made while a person watches.

#include <chrono>

#include "platform/media/RecordingClock.h"

namespace bc {

class RealtimeRecordingClock final : public RecordingClock {
  public:
    std::int64_t timestampNs() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class RealtimeRecordingClockFactory final : public RecordingClockFactory {
  public:
    std::unique_ptr<RecordingClock> create() override {
        return std::make_unique<RealtimeRecordingClock>();
    }
};

}  // namespace bc
