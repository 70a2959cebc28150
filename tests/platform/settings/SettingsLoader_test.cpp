/*
 * Checks how loadSettings builds a Settings from a file, environment variables and command-line
 * arguments, and what it reports when one of them is wrong. Sources are applied in that order over
 * the defaults, each overwriting only the keys it names. A mistake adds a message to errors and
 * leaves the setting as it was, while the remaining input is still applied. Arguments that are not
 * settings come back in otherArgs for the caller. One test calls the environment and flag steps
 * directly on a Settings it has prepared.
 */
#include "platform/settings/SettingsLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "tests/platform/prefs/TestSupport.h"
#include "tests/platform/settings/SettingsTestSupport.h"

namespace bc {
namespace {

using test::Env;
using test::envOf;

TEST(SettingsLoader, FileThenEnvironmentThenFlagsTheLaterWinning) {
    test::TempDir dir;
    // The lines cover what the parser must accept: a comment, a blank line, no spaces around '=',
    // and leading blanks or a trailing carriage return, which are trimmed off the key and the
    // value. In store_app_url only the first '=' separates, so the one after "id" stays in the
    // value.
    test::writeFile(dir.file("settings.conf"),
                    "# build settings\n"
                    "\n"
                    "ad_server_base_url = https://file.example\n"
                    "  analytics_server_base_url=https://file.example/a  \r\n"
                    "store_app_url = market://details?id=from.file\n"
                    "ludora_game_id = 111\n"
                    "privacy_policy_url = https://file.example/privacy#top\n");
    SettingsSources sources;
    sources.file = dir.file("settings.conf");
    sources.env = envOf({{"BAILACARAS_ANALYTICS_SERVER_BASE_URL", "https://env.example/a"},
                         {"BAILACARAS_STORE_APP_URL", "market://details?id=from.env"},
                         {"BAILACARAS_LUDORA_GAME_ID", "222"},
                         {"BAILACARAS_UNRELATED", "ignored"}});
    // Flags are mixed with other arguments on purpose. Both spellings of --set are used, and of
    // 333 and 444 the later one must win. "--" ends the settings flags and is itself passed on, so
    // the last "--set" is an ordinary argument and not a flag that lacks its value.
    sources.args = {"render",
                    "--store-app-url=market://details?id=from.flag",
                    "photo.jpg",
                    "--set",
                    "ludora_game_id=333",
                    "--set=ludora_game_id=444",
                    "--",
                    "--set"};

    LoadedSettings loaded = loadSettings(sources);
    // The message reads errors.front() only when the check has failed, which is when the list has
    // something in it.
    ASSERT_TRUE(loaded.ok()) << loaded.errors.front();
    const Settings& s = loaded.settings;
    EXPECT_EQ(s.adServerBaseUrl, "https://file.example");
    EXPECT_EQ(s.analyticsServerBaseUrl, "https://env.example/a");
    EXPECT_EQ(s.storeAppUrl, "market://details?id=from.flag");
    EXPECT_EQ(s.ludoraGameId, "444");
    EXPECT_EQ(s.privacyPolicyUrl, "https://file.example/privacy#top");  // '#' inside a value stays
    // No layer names this key, so it must still hold the default of a fresh Settings.
    EXPECT_EQ(s.houseAdPagesBaseUrl, Settings{}.houseAdPagesBaseUrl);
    EXPECT_EQ(loaded.otherArgs, (std::vector<std::string>{"render", "photo.jpg", "--", "--set"}));
}

TEST(SettingsLoader, AnEmptyVariableOrFlagChoosesTheEmptyValue) {
    Settings s;
    // Starting from a filled address shows that the empty value was really written and the
    // variable not treated as absent. envOf keeps the two apart: an absent name gives nullopt, a
    // present one its string.
    s.adServerBaseUrl = "https://real.example";
    std::vector<std::string> errors;
    applySettingsEnvironment(s, envOf({{"BAILACARAS_AD_SERVER_BASE_URL", ""}}), errors);
    EXPECT_EQ(s.adServerBaseUrl, "");
    s.analyticsServerBaseUrl = "https://real.example";
    applySettingsFlags(s, {"--analytics-server-base-url="}, errors);
    EXPECT_EQ(s.analyticsServerBaseUrl, "");
    EXPECT_TRUE(errors.empty());
}

TEST(SettingsLoader, MistakesInTheFileNameTheFileAndLineAndKeepTheRest) {
    test::TempDir dir;
    const std::string path = dir.file("bad.conf");
    test::writeFile(path,
                    "\xEF\xBB\xBF# comment\n"                       // 1, after a byte-order mark
                    "ad_server_base_url https://x.example\n"        // 2: no '='
                    "ad_sever_base_url = https://x.example\n"       // 3: misspelt key
                    "analytics_server_base_url = 127.0.0.1:8080\n"  // 4: no scheme
                    "store_page_url = https ://x.example\n"         // 5: space in scheme
                    " = value\n"                                    // 6: no key
                    "ludora_game_id = 555\n");                      // 7: fine
    SettingsSources sources;
    sources.file = path;
    sources.env = envOf({});
    LoadedSettings loaded = loadSettings(sources);

    // The whole list is compared, so the order of the messages must follow the file, and a line
    // may give no more than one message.
    const std::vector<std::string> expected = {
        path + ":2: expected key = value, found \"ad_server_base_url https://x.example\"",
        path + ":3: unknown key \"ad_sever_base_url\"",
        path +
            ":4: bad value for analytics_server_base_url: \"127.0.0.1:8080\" is not an "
            "address like https://host/path",
        path +
            ":5: bad value for store_page_url: \"https ://x.example\" is not an address like "
            "https://host/path",
        path + ":6: unknown key \"\"",
    };
    EXPECT_EQ(loaded.errors, expected);
    EXPECT_EQ(loaded.settings.ludoraGameId, "555");
    EXPECT_EQ(loaded.settings.analyticsServerBaseUrl, Settings{}.analyticsServerBaseUrl);
}

TEST(SettingsLoader, MistakesInVariablesFlagsAndTheFileItselfAreReturnedToo) {
    // One faulty input and the single message it must produce. The name goes into the trace, so a
    // failure shows which row it belongs to.
    struct Case {
        const char* name;
        SettingsSources sources;
        std::string error;
    };
    // The rows hold paths inside this folder, so it has to live until the loop below has ended.
    test::TempDir dir;
    const std::string fifo = dir.file("fifo.conf");
    // Without the FIFO its row would get the message for a missing file, so the test stops here if
    // it cannot be made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Valid lines all through: only the size is wrong.
    const std::string huge = dir.file("huge.conf");
    // The loop ends with the first whole line past the limit. At 21 bytes a line and the 1048576
    // bytes named in the expected message, that is 49933 lines or 1048593 bytes, 17 too many.
    std::string lines;
    while (lines.size() <= kMaxSettingsFileBytes) lines += "ludora_game_id = 555\n";
    test::writeFile(huge, lines);
    // The braces fill SettingsSources in the order file, environment, arguments. Messages begin
    // with the source at fault: the file path, the variable's name or the flag as typed.
    std::vector<Case> cases = {
        {"missing file",
         {dir.file("none.conf"), envOf({}), {}},
         "cannot read settings file " + dir.file("none.conf") + ": No such file or directory"},
        {"folder as file",
         {dir.path().string(), envOf({}), {}},
         "cannot read settings file " + dir.path().string() + ": Is a directory"},
        // An endless device would fill memory, a FIFO with no writer block start-up.
        {"endless device",
         {"/dev/zero", envOf({}), {}},
         "cannot read settings file /dev/zero: not a regular file"},
        {"fifo",
         {fifo, envOf({}), {}},
         "cannot read settings file " + fifo + ": not a regular file"},
        {"too large",
         {huge, envOf({}), {}},
         "cannot read settings file " + huge + ": larger than 1048576 bytes"},
        {"bad variable",
         {"", envOf({{"BAILACARAS_STORE_PAGE_URL", "store"}}), {}},
         "BAILACARAS_STORE_PAGE_URL: bad value for store_page_url: \"store\" is not an address "
         "like https://host/path"},
        {"control character",
         {"", envOf({{"BAILACARAS_ADMOB_APP_ID", "ca\npub"}}), {}},
         "BAILACARAS_ADMOB_APP_ID: bad value for admob_app_id: it holds a control character"},
        {"flag without value",
         {"", envOf({}), {"--ad-server-base-url"}},
         "--ad-server-base-url: expected --ad-server-base-url=VALUE"},
        {"set at the end", {"", envOf({}), {"--set"}}, "--set: expected key=value after it"},
        {"set without '='",
         {"", envOf({}), {"--set", "ludora_game_id"}},
         "--set ludora_game_id: expected key=value"},
        {"set of an unknown key",
         {"", envOf({}), {"--set", "colour=red"}},
         "--set colour=red: unknown key \"colour\""},
        {"set of a bad value",
         {"", envOf({}), {"--set", "store_app_url=market"}},
         "--set: bad value for store_app_url: \"market\" is not an address like "
         "https://host/path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedSettings loaded = loadSettings(c.sources);
        // Comparing with a list of one also proves that a single mistake does not set off further
        // messages.
        EXPECT_EQ(loaded.errors, std::vector<std::string>{c.error});
        // A faulty settings flag is still consumed, together with the argument that --set takes,
        // and must not leak through to the caller as one of its own arguments.
        EXPECT_TRUE(loaded.otherArgs.empty());
    }
}

}  // namespace
}  // namespace bc
