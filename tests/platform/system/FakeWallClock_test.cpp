/*
 * Checks the hand-driven clock in two parts: turning calendar text into seconds, and keeping a
 * time that changes only through advance and the setters. Bad text is signalled in three ways:
 * parseUtc gives nullopt, setUtc returns false and at() throws.
 */
#include "platform/system/FakeWallClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace bc {
namespace {

TEST(FakeWallClock, CalendarTextsGiveSecondsSince1970InUtc) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // Plain equality on doubles works because the one fraction used, .25, is exact in binary.
    // 2147483648 is 2^31, one more than a signed 32-bit integer holds.
    const Case cases[] = {
        {"1970-01-01", 0.0},
        {"1970-01-01 00:00", 0.0},
        {"2026-11-14 10:00", 1794650400.0},
        {"2026-11-14T10:00:30", 1794650430.0},
        {"2026-11-14 10:00:30.25Z", 1794650430.25},
        {"2000-02-29 23:59:59", 951868799.0},   // leap day
        {"2038-01-19 03:14:08", 2147483648.0},  // past the 32-bit limit
        {"1969-12-31 23:59:59", -1.0},
        {"2026-02-29 10:00", std::nullopt},  // not a leap year
        {"2026-13-01", std::nullopt},
        {"2026-11-14 24:00", std::nullopt},
        {"2026-11-14 10:60", std::nullopt},
        {"2026-11-14 10", std::nullopt},
        {"2026-11-14 10:00:30.", std::nullopt},
        {"2026-11-14 10:00 ", std::nullopt},
        {"14/11/2026", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FakeWallClock::parseUtc(c.text), c.seconds) << '"' << c.text << '"';
    }
}

TEST(FakeWallClock, MovesOnlyWhenToldAndRoundsWholeSecondsDown) {
    FakeWallClock clock = FakeWallClock::at("2026-11-14 10:00");
    EXPECT_EQ(clock.nowWholeSeconds(), 1794650400);
    clock.advance(1.75);
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), 1794650401.75);
    EXPECT_EQ(clock.nowWholeSeconds(), 1794650401);
    // Rounding down takes -0.5 to -1; a plain cast to integer would give 0.
    clock.set(-0.5);
    EXPECT_EQ(clock.nowWholeSeconds(), -1);

    // A refused text must leave the time alone, so the clock still reads -0.5 afterwards.
    EXPECT_FALSE(clock.setUtc("tomorrow"));
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), -0.5);
    // November has 30 days, so the day is checked against its month.
    EXPECT_THROW(FakeWallClock::at("2026-11-31"), std::invalid_argument);
}

}  // namespace
}  // namespace bc
