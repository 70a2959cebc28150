#pragma once
// A clock that moves only when told: set it to a moment or a calendar date
// (FakeWallClock::at("2026-11-14 10:00")) and advance it.

#include <optional>
#include <string_view>

#include "platform/system/WallClock.h"

namespace bc {

class FakeWallClock final : public WallClock {
  public:
    explicit FakeWallClock(double seconds = 0) : seconds_(seconds) {}
    // A clock set to a UTC date-time; throws std::invalid_argument for a bad text.
    static FakeWallClock at(std::string_view utcDateTime);

    double nowSeconds() const override { return seconds_; }
    void set(double seconds) { seconds_ = seconds; }
    void advance(double seconds) { seconds_ += seconds; }
    // False (and the clock unchanged) for a text that is not a valid date-time.
    bool setUtc(std::string_view utcDateTime);

    // "YYYY-MM-DD", optionally followed by " HH:MM", ":SS", ".fraction" and "Z"
    // ('T' may stand for the space), in UTC: the seconds since 1970.
    static std::optional<double> parseUtc(std::string_view utcDateTime);

  private:
    double seconds_;
};

}  // namespace bc
