/*
 * Walks the table of setting fields to check that each key is well formed and writes to its own
 * member, then pins a group of default values. The table pairs a key with a pointer to member, so
 * one loop covers whatever fields it lists.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

#include "platform/settings/SettingsLoader.h"

namespace bc {
namespace {

TEST(Settings, EveryKeyIsSnakeCaseAndSetsItsOwnMemberOnly) {
    // insert() reports false in its second part when the key is already there, which is how
    // duplicates show up.
    std::set<std::string_view> keys;
    for (const SettingField& field : settingFields()) {
        SCOPED_TRACE(field.key);
        EXPECT_TRUE(keys.insert(field.key).second) << "key listed twice";
        for (char c : field.key)
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || c == '_');

        Settings changed;
        std::vector<std::string> errors;
        // "x:marker" has a scheme, so it passes for address keys as well as for plain ones.
        applySettingsText(changed, std::string(field.key) + " = x:marker", "t", errors);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(changed.*field.member, "x:marker");
        const Settings defaults;
        for (const SettingField& other : settingFields()) {
            // Comparing member pointers skips the field just set; a key wired to the wrong member
            // fails here or in the check above.
            if (other.member != field.member) {
                EXPECT_EQ(changed.*other.member, defaults.*other.member) << other.key;
            }
        }
    }
}

TEST(Settings, DefaultsRunWithTheSandboxAndTestAdUnits) {
    Settings s;
    EXPECT_EQ(s.adServerBaseUrl, "");
    EXPECT_EQ(s.persistentDataPath, "");
    EXPECT_EQ(s.admobAppId, "ca-pub-00000000000");
    EXPECT_EQ(s.admobBannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(s.admobInterstitialId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(s.admobRewardedId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(s.facebookRewardedId, "00000000000000000_0000000000000000000");
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(s.storeAppUrl.rfind("market://details?id=", 0), 0u);
}

}  // namespace
}  // namespace bc
