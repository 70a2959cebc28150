/*
 * Reads a fake through its const LocaleBridge interface while its failure strings are set one by
 * one: countryFailure makes country() throw LocaleError, and languageFailure does so for
 * languageName() and languageCode().
 */
#include "platform/locale/FakeLocaleBridge.h"

#include <gtest/gtest.h>

namespace bc {
namespace {

TEST(FakeLocaleBridge, AnswersOrThrowsAsSet) {
    FakeLocaleBridge fake;
    const LocaleBridge& bridge = fake;
    EXPECT_EQ(bridge.country(), "ES");
    EXPECT_EQ(bridge.languageName(), "espa\xc3\xb1ol");
    fake.countryFailure = "no activity";
    EXPECT_THROW(bridge.country(), LocaleError);
    EXPECT_EQ(bridge.languageName(), "espa\xc3\xb1ol");  // the other call still answers
    fake.languageFailure = "no configuration";
    EXPECT_THROW(bridge.languageName(), LocaleError);
    EXPECT_THROW(bridge.languageCode(), LocaleError);
}

}  // namespace
}  // namespace bc
