/*
 * Checks that both recording clocks count nanoseconds from their own creation, one driven by a
 * variable the test moves and the other by real time.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/media/RealtimeRecordingClock.h"
#include "platform/media/SimulatedRecordingClock.h"

namespace bc {
namespace {

TEST(SimulatedRecordingClock, countsNanosecondsOfTheSourceFromItsCreation) {
    double engineSeconds = 12.5;
    SimulatedRecordingClockFactory factory([&] { return engineSeconds; });
    auto clock = factory.create();
    EXPECT_EQ(clock->timestampNs(), 0);
    engineSeconds += 1.0 / 30;
    EXPECT_EQ(clock->timestampNs(), 33333333);
    // Set from the start value rather than added to, so 90 frames at 30 a second give exactly 3
    // seconds.
    engineSeconds = 12.5 + 90.0 / 30;
    EXPECT_EQ(clock->timestampNs(), 3000000000);
    // A source that steps back does not take the clock with it.
    engineSeconds = 13.0;
    EXPECT_EQ(clock->timestampNs(), 3000000000);
}

TEST(RealtimeRecordingClock, startsAtZeroAndFollowsTheMonotonicClock) {
    RealtimeRecordingClockFactory factory;
    auto clock = factory.create();
    std::int64_t first = clock->timestampNs();
    EXPECT_GE(first, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    std::int64_t later = clock->timestampNs();
    // Only a lower bound, because a sleep may overrun.
    EXPECT_GE(later - first, 3000000);
}

}  // namespace
}  // namespace bc
