#pragma once
// The common time base of a recording's picture and sound: both inputs stamp
// what they commit with the same clock, so the file keeps them in sync.

#include <cstdint>
#include <memory>

namespace bc {

class RecordingClock {
  public:
    virtual ~RecordingClock() = default;
    // Nanoseconds since the clock was made; never goes back.
    virtual std::int64_t timestampNs() = 0;
};

// The platform service: makes the clock a recording runs on (real time in a
// window, the engine's simulated time headless).
class RecordingClockFactory {
  public:
    virtual ~RecordingClockFactory() = default;
    virtual std::unique_ptr<RecordingClock> create() = 0;
};

}  // namespace bc
