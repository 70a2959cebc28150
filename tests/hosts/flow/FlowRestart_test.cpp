// The restart step the consent flows brought.

#include <gtest/gtest.h>

#include "hosts/flow/FlowParser.h"

namespace bc {
namespace {

// Keeps the label and the base folder the same for both tests; no file is read.
FlowParseResult parse(const std::string& text) {
    return parseFlowText(text, "flows/t.yaml", ".");
}

// The step is written as a bare word with no colon, and that has to parse into the Restart action
// with no value.
TEST(FlowRestart, ReadsTheRestartStep) {
    const FlowParseResult r = parse("steps:\n  - restart\n");
    ASSERT_TRUE(r) << r.error.describe();
    ASSERT_EQ(r.flow->steps.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Restart>(r.flow->steps[0].action));
    EXPECT_EQ(r.flow->steps[0].describe(), "restart (close and launch again)");
}

TEST(FlowRestart, ARestartWithAValueNamesItsLine) {
    const FlowParseResult r = parse("steps:\n  - restart: now\n");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error.line, 2) << r.error.describe();
    EXPECT_NE(r.error.describe().find("restart takes no value"), std::string::npos)
        << r.error.describe();
}

}  // namespace
}  // namespace bc
