/*
 * Checks how the user's videos folder is chosen and how the user-dirs file is parsed. The first
 * test goes through userVideosFolder with a made-up environment and config files in a scratch
 * folder, so the real user's settings play no part. The second passes text straight to
 * userDirFromConfig, with no files involved.
 */
#include "platform/media/UserVideosFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "MediaTestSupport.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> vars) {
    // The lambda keeps its own copy of the map, so it outlives the argument. A variable set to ""
    // comes back as an empty string, not nullopt, which leaves the empty case to the code under
    // test.
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(UserVideosFolder, comesFromTheVariableThenTheUserDirsFileThenHome) {
    test::TempFolder tmp;
    const std::string home = (tmp / "home").string();
    fs::create_directories(tmp / "home" / ".config");
    fs::create_directories(tmp / "cfg");
    // The comment and the music line come first, so the reader has to pass over both to find the
    // videos entry.
    std::ofstream(tmp / "home" / ".config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
           "XDG_VIDEOS_DIR=\"$HOME/Películas\"\n";
    std::ofstream(tmp / "cfg" / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"/srv/videos\"\n";

    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    // Both config files exist throughout, and each case's variables decide which one is found.
    // "bare" is never created, so that case has no file to read and falls back to Videos under a
    // home that need not exist.
    const Case cases[] = {
        {"variable wins", {{"XDG_VIDEOS_DIR", "/media/v"}, {"HOME", home}}, "/media/v"},
        {"file under ~/.config", {{"HOME", home}}, tmp / "home" / "Películas"},
        {"file under XDG_CONFIG_HOME",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (tmp / "cfg").string()}},
         "/srv/videos"},
        {"empty variable is unset",
         {{"XDG_VIDEOS_DIR", ""}, {"HOME", home}},
         tmp / "home" / "Películas"},
        {"relative variable ignored",
         {{"XDG_VIDEOS_DIR", "vids"}, {"HOME", home}},
         tmp / "home" / "Películas"},
        {"no file: ~/Videos", {{"HOME", (tmp / "bare").string()}}, tmp / "bare" / "Videos"},
        {"nothing known", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userVideosFolder(fakeEnvironment(c.env)), c.expected) << c.name;
}

TEST(UserVideosFolder, readsOnlyTheTwoFormsOfTheUserDirsFile) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<fs::path> expected;
    };
    // Several rejected lines are near misses: $HOMEX begins with $HOME but is another variable,
    // and XDG_VIDEOS_DIRS begins with the wanted key. For "$HOME/" the trailing slash has to go,
    // since fs::path compares "/home/ana/" and "/home/ana" as different.
    const Case cases[] = {
        {"home relative", "XDG_VIDEOS_DIR=\"$HOME/Videos\"", fs::path("/home/ana/Videos")},
        {"absolute", "XDG_VIDEOS_DIR=\"/data/v\"", fs::path("/data/v")},
        {"the home itself", "XDG_VIDEOS_DIR=\"$HOME/\"", fs::path("/home/ana")},
        {"escaped quote", "XDG_VIDEOS_DIR=\"$HOME/my \\\"films\\\"\"",
         fs::path("/home/ana/my \"films\"")},
        {"last line wins", "XDG_VIDEOS_DIR=\"/a\"\nXDG_VIDEOS_DIR=\"/b\"", fs::path("/b")},
        {"commented out", "#XDG_VIDEOS_DIR=\"/a\"", std::nullopt},
        {"relative", "XDG_VIDEOS_DIR=\"Videos\"", std::nullopt},
        {"other variable", "XDG_VIDEOS_DIR=\"$HOMEX/v\"", std::nullopt},
        {"unquoted", "XDG_VIDEOS_DIR=/a", std::nullopt},
        {"another key", "XDG_VIDEOS_DIRS=\"/a\"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userDirFromConfig(c.text, "XDG_VIDEOS_DIR", "/home/ana"), c.expected) << c.name;
}

}  // namespace
}  // namespace bc
