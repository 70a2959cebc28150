/*
 * Checks that traceSettings tells, for each setting, both the value in force and the layer that
 * supplied it, and that it agrees with loadSettings on values and errors. Both tests feed one
 * SettingsSources, made of a file in a temporary folder, a table of variables and in one case
 * arguments, to the two functions. The layers go default, file, environment, flag. A later layer
 * takes over the origin only when its value is accepted.
 */
#include "platform/settings/SettingOrigins.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/platform/prefs/TestSupport.h"
#include "tests/platform/settings/SettingsTestSupport.h"

namespace bc {
namespace {

using test::Env;
using test::envOf;

// Returns a reference into t.entries, so the TracedSettings must outlive it. A missing key throws,
// which gtest reports as a failure of the calling test.
const TracedSetting& entry(const TracedSettings& t, std::string_view key) {
    for (const TracedSetting& e : t.entries) {
        if (e.field->key == key) return e;
    }
    throw std::logic_error("no such key");
}

TEST(SettingOrigins, EachKeyNamesTheLayerThatSetItLast) {
    test::TempDir dir;
    test::writeFile(dir.file("settings.conf"),
                    "store_page_url = https://file.example/page\n"
                    "store_app_url = market://from.file\n"
                    "ludora_game_id = 111\n"
                    "admob_app_id = ca-pub-00000000000\n");  // the default's own value
    SettingsSources sources;
    sources.file = dir.file("settings.conf");
    // ludora_game_id is set in three layers, 111 in the file, 222 here and 333 as a flag, so its
    // entry must say 333 and Flag.
    sources.env = envOf({{"BAILACARAS_STORE_APP_URL", "market://from.env"},
                         {"BAILACARAS_LUDORA_GAME_ID", "222"},
                         {"BAILACARAS_AD_SERVER_BASE_URL", ""}});
    sources.args = {"--ludora-game-id=333", "--size", "540x960",
                    "--set", "assets_path=/opt/assets"};
    const TracedSettings traced = traceSettings(sources);
    EXPECT_TRUE(traced.ok());
    EXPECT_EQ(traced.otherArgs, (std::vector<std::string>{"--size", "540x960"}));

    struct Case {
        const char* key;
        const char* value;
        SettingOrigin origin;
    };
    const Case cases[] = {
        {"store_page_url", "https://file.example/page", SettingOrigin::File},
        {"admob_app_id", "ca-pub-00000000000", SettingOrigin::File},
        {"store_app_url", "market://from.env", SettingOrigin::Environment},
        // Set but empty: the environment chose the empty value.
        {"ad_server_base_url", "", SettingOrigin::Environment},
        {"ludora_game_id", "333", SettingOrigin::Flag},
        {"assets_path", "/opt/assets", SettingOrigin::Flag},
        {"privacy_policy_url", "https://bailacaras.example/privacy", SettingOrigin::Default},
    };
    for (const Case& c : cases) {
        const TracedSetting& e = entry(traced, c.key);
        EXPECT_EQ(e.value, c.value) << c.key;
        EXPECT_EQ(e.origin, c.origin) << c.key;
    }

    // The values are the ones the app runs with.
    const LoadedSettings loaded = loadSettings(sources);
    // The sizes are compared first because the loop below would also pass on a list that lacks
    // some fields.
    ASSERT_EQ(traced.entries.size(), settingFields().size());
    for (const TracedSetting& e : traced.entries)
        EXPECT_EQ(e.value, loaded.settings.*e.field->member) << e.field->key;
}

TEST(SettingOrigins, ARejectedValueKeepsTheLayerBelowAndIsReportedOnce) {
    test::TempDir dir;
    test::writeFile(dir.file("settings.conf"),
                    "store_app_url = market://from.file\n"
                    "no_such_key = 1\n");
    SettingsSources sources;
    sources.file = dir.file("settings.conf");
    sources.env = envOf({{"BAILACARAS_STORE_APP_URL", "not an address"}});
    const TracedSettings traced = traceSettings(sources);
    // The two errors are the unknown key in the file and the refused variable. Tracing must not
    // report either of them a second time.
    EXPECT_EQ(traced.errors, loadSettings(sources).errors);
    EXPECT_EQ(traced.errors.size(), 2u);
    const TracedSetting& e = entry(traced, "store_app_url");
    EXPECT_EQ(e.value, "market://from.file");
    EXPECT_EQ(e.origin, SettingOrigin::File);
}

}  // namespace
}  // namespace bc
