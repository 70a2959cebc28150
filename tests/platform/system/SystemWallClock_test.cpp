/*
 * Brackets a reading of the system clock between two calls to the C library's time().
 */
#include "platform/system/SystemWallClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace bc {
namespace {

TEST(SystemWallClock, AgreesWithTheCLibrarysTime) {
    SystemWallClock clock;
    std::time_t before = std::time(nullptr);
    double now = clock.nowSeconds();
    std::time_t after = std::time(nullptr);
    EXPECT_GE(now, static_cast<double>(before));
    // time() drops the fraction, so a correct reading may lie almost a second past it.
    EXPECT_LT(now, static_cast<double>(after) + 1.0);
    EXPECT_LE(clock.nowWholeSeconds(), static_cast<std::int64_t>(after) + 1);
}

}  // namespace
}  // namespace bc
