/*
 * Checks the two steps from text to int: parseInvariantNumber() gives a double or nothing, and
 * truncateToInt() drops the fraction and clamps to the int range.
 */
#include "platform/json/InvariantNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

namespace bc {
namespace {

struct NumberCase {
    const char* text;
    // Empty when the text must be refused.
    std::optional<double> value;
};

TEST(InvariantNumber, ReadsDecimalTextAndRejectsEverythingElse) {
    // Blanks around the number, a plus sign and a bare point on one side of the digits are
    // accepted, but an exponent needs digits. Too large a value is refused, while one too small,
    // such as 1e-400, reads as 0.
    const NumberCase cases[] = {
        {"45.9", 45.9},
        {"-3.7", -3.7},
        {"  42 ", 42},
        {"+5", 5},
        {".5", 0.5},
        {"5.", 5},
        {"-.5e1", -5},
        {"1E3", 1000},
        {"2e-2", 0.02},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"1.7976931348623157e308", DBL_MAX},
        {"1e400", std::nullopt},  // beyond a double: does not read
        {"-1e400", std::nullopt},
        {"1e-400", 0},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"Infinity", std::nullopt},
        {"1 2", std::nullopt},
        {"12abc", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        const auto got = parseInvariantNumber(c.text);
        // Stops here on a mismatch, so that an empty result is never dereferenced below.
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_DOUBLE_EQ(*got, *c.value);
        }
    }
}

TEST(InvariantNumber, TruncatesTowardZeroAndSaturates) {
    // 2147483647.9 still truncates to INT_MAX, but 2147483648.0 is one past it, where a plain cast
    // would be undefined.
    const std::pair<double, int> cases[] = {
        {45.9, 45},
        {-3.7, -3},
        {0.999, 0},
        {-0.999, 0},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {1e300, INT_MAX},
        {-2147483648.5, INT_MIN},
        {-1e300, INT_MIN},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(truncateToInt(value), expected) << "value " << value;
    }
}

}  // namespace
}  // namespace bc
