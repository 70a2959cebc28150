/*
 * Hands parseDesktopArgs lists of flags, a settings path and a made-up environment, and checks the
 * window size, settings and errors that come back. envOf turns a map into the lookup function the
 * parser takes, so the variables it is given are the test's own. Errors are collected as text,
 * which anyErrorContains searches for a fragment. Cases with a settings file use a fixture with a
 * folder of its own, and the file has to be written before the parser is called. The last test
 * covers where that file is looked for, which needs the environment alone.
 */
#include "hosts/desktop/DesktopArgs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace bc {
namespace {

DesktopEnvironment envOf(std::map<std::string, std::string> vars) {
    // The map is captured by value because the returned function outlives the parameter. A name
    // that is not in the map gives nullopt, which is different from a variable set to an empty
    // text.
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// Looks for a fragment in any of the errors, so neither their order nor the rest of their wording
// matters.
bool anyErrorContains(const DesktopArgs& args, const std::string& text) {
    for (const std::string& e : args.errors) {
        if (e.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(DesktopArgs, WindowSizeFlagTakesEitherFormAndRefusesNonsense) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int width, height;
    };
    // A refused size leaves both defaults in place, even when one half could be read, as in 100x.
    // The x may be a capital, and a width of 20000 is already too large.
    const Case cases[] = {
        {{}, true, 540, 960},
        {{"--size", "720x1280"}, true, 720, 1280},
        {{"--size=1080X1920"}, true, 1080, 1920},
        {{"--size", "0x100"}, false, 540, 960},
        {{"--size", "100x"}, false, 540, 960},
        {{"--size", "x100"}, false, 540, 960},
        {{"--size", "100x100x1"}, false, 540, 960},
        {{"--size", "-5x100"}, false, 540, 960},
        {{"--size", "99999x100"}, false, 540, 960},
        {{"--size", "20000x100"}, false, 540, 960},
        {{"--size", " 100x100"}, false, 540, 960},
        {{"--size"}, false, 540, 960},
    };
    for (const Case& c : cases) {
        DesktopArgs args = parseDesktopArgs(c.args, "", envOf({}));
        // back() on an empty list is undefined, so the row without arguments needs a label of its
        // own.
        std::string where = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(args.ok(), c.ok) << where;
        EXPECT_EQ(args.width, c.width) << where;
        EXPECT_EQ(args.height, c.height) << where;
    }
}

// [face services] the gallery's first pick and the camera device are settings.
TEST(DesktopArgs, PhotoAndCameraDeviceAreSettingsFlags) {
    DesktopArgs a = parseDesktopArgs({"--photo=/p/b.png", "--camera-device=/dev/video2"}, "", envOf({}));
    EXPECT_TRUE(a.ok());
    EXPECT_EQ(a.settings.photo, "/p/b.png");
    EXPECT_EQ(a.settings.cameraDevice, "/dev/video2");
    EXPECT_TRUE(anyErrorContains(parseDesktopArgs({"--photo"}, "", envOf({})), "--photo=VALUE"));
}

TEST(DesktopArgs, HelpAndUnknownArguments) {
    DesktopArgs help = parseDesktopArgs({"-h"}, "", envOf({}));
    EXPECT_TRUE(help.ok());
    EXPECT_TRUE(help.help);
    // Both arguments are wrong and both must be reported, so parsing may not stop at the first
    // error.
    DesktopArgs bad = parseDesktopArgs({"render", "--fast"}, "", envOf({}));
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(anyErrorContains(bad, "unknown argument \"render\""));
    EXPECT_TRUE(anyErrorContains(bad, "unknown argument \"--fast\""));
}

class DesktopArgsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("bc-desktop-args-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        file_ = (dir_ / "settings.conf").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Replaces whatever the file held. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before a parser opens it.
    void write(const std::string& text) { std::ofstream(file_) << text; }

    std::filesystem::path dir_;
    std::string file_;
};

TEST_F(DesktopArgsFile, FileThenEnvironmentThenFlagsEachWin) {
    // Each key is set in one more place than the one before: the first in the file alone, the
    // second also in the environment, the third in a flag as well. Each result then shows which
    // source wins over which.
    write(
        "ad_server_base_url = https://file.example/\n"
        "store_page_url = https://file.example/store\n"
        "privacy_policy_url = https://file.example/privacy\n");
    auto env = envOf({{"BAILACARAS_STORE_PAGE_URL", "https://env.example/store"},
                      {"BAILACARAS_PRIVACY_POLICY_URL", "https://env.example/privacy"}});
    DesktopArgs args = parseDesktopArgs(
        {"--privacy-policy-url=https://flag.example/privacy", "--size", "300x400"}, file_, env);
    // The message is put together only when the check fails, so front() is not called on the empty
    // list of a good parse.
    ASSERT_TRUE(args.ok()) << args.errors.front();
    EXPECT_EQ(args.settings.adServerBaseUrl, "https://file.example/");
    EXPECT_EQ(args.settings.storePageUrl, "https://env.example/store");
    EXPECT_EQ(args.settings.privacyPolicyUrl, "https://flag.example/privacy");
    EXPECT_EQ(args.width, 300);
}

TEST_F(DesktopArgsFile, AMissingFileIsNoErrorAndABadOneNamesItsLine) {
    DesktopArgs missing = parseDesktopArgs({}, (dir_ / "none.conf").string(), envOf({}));
    EXPECT_TRUE(missing.ok());
    EXPECT_EQ(missing.settings.adServerBaseUrl, "");  // the sandbox server, by default

    write("# comment\nno_such_key = 1\n");
    DesktopArgs bad = parseDesktopArgs({"--size", "1x"}, file_, envOf({}));
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(anyErrorContains(bad, "settings.conf:2"));
    EXPECT_TRUE(anyErrorContains(bad, "--size 1x"));
}

TEST(DesktopArgs, SettingsFileFollowsTheXdgConfigFolder) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string want;
    };
    // The first row sets both variables and shows that an absolute XDG_CONFIG_HOME wins. It is
    // used as it stands, while HOME gets .config added.
    const Case cases[] = {
        {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}, "/cfg/bailacaras/settings.conf"},
        {{{"HOME", "/home/u"}}, "/home/u/.config/bailacaras/settings.conf"},
        // A relative or empty XDG_CONFIG_HOME is to be ignored.
        {{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}},
         "/home/u/.config/bailacaras/settings.conf"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}},
         "/home/u/.config/bailacaras/settings.conf"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(desktopSettingsFile(envOf(c.env)), c.want);
}

}  // namespace
}  // namespace bc
