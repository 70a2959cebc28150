/*
 * Reads std::chrono::system_clock and converts its ticks to seconds in a double, which keeps the
 * fraction.
 */
#pragma once
// The machine's clock.

#include <chrono>

#include "platform/system/WallClock.h"

namespace bc {

class SystemWallClock final : public WallClock {
  public:
    double nowSeconds() const override {
        auto since = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration<double>(since).count();
    }
};

}  // namespace bc
