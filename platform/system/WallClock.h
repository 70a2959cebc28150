#pragma once
// The calendar time now, in UTC, as the mediation and analytics code reads it.

#include <cmath>
#include <cstdint>

namespace bc {

class WallClock {
  public:
    virtual ~WallClock() = default;
    // Seconds since 1970-01-01 00:00 UTC, with the fraction.
    virtual double nowSeconds() const = 0;
    // The same, rounded down to a whole second.
    std::int64_t nowWholeSeconds() const {
        return static_cast<std::int64_t>(std::floor(nowSeconds()));
    }
};

}  // namespace bc
