/*
 * Holds the random sources to a shared contract: integers from min up to but not including max,
 * and floats from 0 up to but not including 1. The seeded source is also checked for replay, and
 * the fake for serving queued values and recording the ranges asked for. The range cases run
 * through the RandomSource interface, so the seeded and system sources face the same checks.
 */
#include "platform/system/SeededRandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <vector>

#include "platform/system/FakeRandomSource.h"
#include "platform/system/SystemRandomSource.h"

namespace bc {
namespace {

TEST(SeededRandomSource, TheSameSeedReplaysTheSameNumbers) {
    SeededRandomSource a(42), b(42), c(43);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 32; ++i) {
        fromA.push_back(a.uniformInt(0, 1000));
        fromB.push_back(b.uniformInt(0, 1000));
        fromC.push_back(c.uniformInt(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // After 32 equal draws both generators are in the same state, so the next float matches too.
    EXPECT_EQ(a.uniformFloat(), b.uniformFloat());
}

TEST(SeededRandomSource, IntegersStayInsideTheHalfOpenRange) {
    struct Case {
        int min, max;
        std::set<int> expectedAll;  // every value seen over many draws (empty: just bounds)
    };
    // The last case spans 2^32 - 1 values, a width that does not fit in an int, so computing max -
    // min in int would overflow.
    const Case cases[] = {
        {0, 3, {0, 1, 2}},
        {-2, 0, {-2, -1}},
        {7, 8, {7}},
        {5, 5, {5}},  // empty range gives min
        {5, 3, {5}},  // reversed range gives min
        {INT_MIN, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ", " + std::to_string(c.max));
        std::vector<std::unique_ptr<RandomSource>> sources;
        sources.push_back(std::make_unique<SeededRandomSource>(1));
        sources.push_back(std::make_unique<SystemRandomSource>());
        for (const auto& source : sources) {
            std::set<int> seen;
            // With three possible values, 2000 draws miss one with a chance of about (2/3)^2000,
            // so demanding the full set does not make the test flaky.
            for (int i = 0; i < 2000; ++i) seen.insert(source->uniformInt(c.min, c.max));
            if (!c.expectedAll.empty()) {
                EXPECT_EQ(seen, c.expectedAll);
            } else {
                // Repeats are very rare among some four billion values; a count well below 2000
                // would mean that only part of the range is reached.
                EXPECT_GT(seen.size(), 1900u);
                EXPECT_LT(*seen.rbegin(), c.max);
            }
        }
    }
}

TEST(SeededRandomSource, FloatsAreInZeroToOneAndNeverOne) {
    SeededRandomSource source(9);
    // The two start at the opposite ends so that the first draw replaces both.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = source.uniformFloat();
        ASSERT_GE(v, 0.0f);
        // The strict bound matters because a double just under 1 can round up to 1.0f when
        // narrowed to float.
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(FakeRandomSource, GivesQueuedValuesFirstAndRejectsOnesOutsideTheRange) {
    FakeRandomSource source;
    source.queueInt(2);
    // 9 lies outside the range 0 to 3 asked for below, so drawing it throws instead of returning
    // it.
    source.queueInt(9);
    source.queueFloat(0.5f);
    EXPECT_EQ(source.uniformInt(0, 3), 2);
    EXPECT_THROW(source.uniformInt(0, 3), std::logic_error);
    EXPECT_EQ(source.uniformFloat(), 0.5f);
    // The rejected 9 was taken off the queue; still queued, it would be outside 10 to 20 and throw
    // again here.
    int fallback = source.uniformInt(10, 20);
    EXPECT_GE(fallback, 10);
    EXPECT_LT(fallback, 20);
    // The call that threw is recorded too, hence {0, 3} twice; the float draw adds no entry.
    EXPECT_EQ(source.intRanges, (std::vector<std::pair<int, int>>{{0, 3}, {0, 3}, {10, 20}}));
}

}  // namespace
}  // namespace bc
