// The bailacaras program run as a process, in a clean environment whose home
// and configuration folders are the test's own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

namespace bc {
namespace {

// Runs the built program through the shell and compares its exit code and both output streams with
// what a user should see. The fixture keeps a temporary home; writeSettings puts a settings file
// in it, and run() builds a quoted command line, starts the program with only chosen variables,
// and collects the result here. The exit code stays -1 unless the command ended normally. The
// tests cover help, version, mistakes and the settings listing.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Inside single quotes the shell takes every character as it is except the quote itself, which has
// to close the string, be escaped and open it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A final newline adds no empty entry, while blank lines in between are kept: "a\n\nb\n" gives a,
// an empty string and b. Empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

class Cli : public ::testing::Test {
  protected:
    // The folder has to match the XDG_CONFIG_HOME that run() sets. It is made first because
    // opening a file does not create its folders. A second call replaces the text.
    void writeSettings(const std::string& text) {
        std::filesystem::create_directories(home.path() / "config/bailacaras");
        std::ofstream(home.path() / "config/bailacaras/settings.conf") << text;
    }

    Outcome run(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
        // Set after the caller's variables, so these win and a test can't point the program at the
        // real home by mistake.
        env["HOME"] = home.path().string();
        env["XDG_CONFIG_HOME"] = (home.path() / "config").string();
        env["XDG_DATA_HOME"] = (home.path() / "data").string();
        env["SDL_VIDEODRIVER"] = "offscreen";
        // Let through from the test's own environment, so that programs are still found and a
        // sanitizer build keeps its options.
        for (const char* passed : {"PATH", "LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (const char* v = std::getenv(passed)) env[passed] = v;
        }
        std::string command = "env -i";
        // Only the value is quoted, so a variable's name has to be a plain shell word.
        for (const auto& [name, value] : env) command += " " + name + "=" + quoted(value);
        command += " " + quoted(BC_CLI);
        for (const std::string& a : args) command += " " + quoted(a);
        // Each run overwrites the same two files, so they are read back before the next one
        // starts.
        const std::string out = home.file("stdout"), err = home.file("stderr");
        // With no input to wait for, a program that reads standard input gets its end at once
        // instead of hanging the test.
        command += " >" + quoted(out) + " 2>" + quoted(err) + " </dev/null";
        // system() returns a wait status, not the exit code, so the code has to be taken out of it
        // with the wait macros.
        const int status = std::system(command.c_str());
        Outcome r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    test::TempDir home;
};

TEST_F(Cli, EveryWayOfAskingForHelpGivesTheOneUsageWhateverTheSettings) {
    // Both lines are faulty, so help must not depend on reading the settings successfully.
    writeSettings("this is not a setting\nstore_app_url = not an address\n");
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.err, "");
    for (const char* command :
         {"bailacaras [--size WxH]", "bailacaras flow FILE.yaml", "bailacaras adserver",
          "bailacaras settings", "bailacaras --version", "--KEY=VALUE", "settings.conf"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command << "\n" << help.out;
    }
    // A help word wins after valid arguments, after an unknown one and after a command, and its
    // text must be the same as that of --help to the byte.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-h"}, {"help"}, {"--size", "300x500", "--help"}, {"--bogus", "-h"},
             {"settings", "--help"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.exitCode, 0) << args.front() << "\n" << r.err;
        EXPECT_EQ(r.out, help.out) << args.front();
        EXPECT_EQ(r.err, "") << args.front();
    }
}

TEST_F(Cli, TheVersionIsOneLineWhateverTheSettings) {
    writeSettings("broken\n");
    const Outcome r = run({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "bailacaras 1.0\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(Cli, EachMistakeIsOneLineOnStandardErrorAndExitsTwo) {
    const std::string flow = home.file("bad.yaml");
    // The wait sits on the file's second line and is the first step, hence ":2: step 1" in the
    // expected message.
    std::ofstream(flow) << "steps:\n  - wait: a while\n";
    struct Case {
        const char* name;
        std::string settings;  // the settings file, when not empty
        std::vector<std::string> args;
        std::vector<std::string> errors;  // the whole of standard error, line by line
    };
    const std::string file = (home.path() / "config/bailacaras/settings.conf").string();
    const Case cases[] = {
        {"unknown command", "", {"frobnicate"},
         {"bailacaras: unknown command \"frobnicate\" (see bailacaras --help)"}},
        {"window: unknown argument", "", {"--bogus"},
         {"bailacaras: unknown argument \"--bogus\" (see --help)"}},
        {"window: broken settings file", "nonsense\nludora_game_id = 1\nno_such = 2\n",
         {"--size", "540x960"},
         {"bailacaras: " + file + ":1: expected key = value, found \"nonsense\"",
          "bailacaras: " + file + ":3: unknown key \"no_such\""}},
        {"malformed flow", "", {"flow", flow},
         {"malformed flow: " + flow + ":2: step 1 (wait): wait must be a number of seconds, "
                                      "not \"a while\""}},
        {"settings: unknown argument", "", {"settings", "--size", "1x1"},
         {"bailacaras: unknown argument \"--size\" (see bailacaras --help)",
          "bailacaras: unknown argument \"1x1\" (see bailacaras --help)"}},
    };
    for (const Case& c : cases) {
        // Clears the settings left by the case before. The flow file lies outside this folder and
        // stays.
        std::filesystem::remove_all(home.path() / "config");
        if (!c.settings.empty()) writeSettings(c.settings);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.name << "\n" << r.out << r.err;
        // Compares the whole stream, so an extra line fails as surely as a missing one.
        EXPECT_EQ(lines(r.err), c.errors) << c.name;
        for (const std::string& e : c.errors)
            EXPECT_EQ(r.out.find(e), std::string::npos) << c.name << ": also on standard output";
    }
}

TEST_F(Cli, SettingsShowsEveryKeyItsValueAndWhereItCameFrom) {
    writeSettings("store_page_url = https://file.example/page\nludora_game_id = 111\n");
    // The key is in the file as 111 and on the command line as 333; the flag has to win. The flag
    // spells the key with dashes, the environment variable in capitals after BAILACARAS_.
    const Outcome r = run({"settings", "--ludora-game-id=333"},
                      {{"BAILACARAS_STORE_APP_URL", "market://from.env"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> out = lines(r.out);
    // The fixed lines below are read by index, so a short output has to stop the test here.
    ASSERT_GE(out.size(), 4u) << r.out;
    EXPECT_EQ(out[0], "settings file  " + (home.path() / "config/bailacaras/settings.conf").string());
    EXPECT_NE(out[1].find((home.path() / "data/bailacaras").string()), std::string::npos) << r.out;
    EXPECT_EQ(out[2], "log            standard error");

    // Splits a key's line into words: key, source, value. A value with spaces would give more than
    // three, and a key that isn't listed gives none.
    auto row = [&](const std::string& key) -> std::vector<std::string> {
        for (const std::string& line : out) {
            // The space after the key keeps a longer key with the same beginning from matching.
            if (line.rfind(key + " ", 0) != 0) continue;
            std::vector<std::string> words;
            std::size_t at = 0;
            while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
                // No space follows the last word, so the search gives npos, which is cut back to
                // the line's length.
                std::size_t end = std::min(line.find(' ', at), line.size());
                words.push_back(line.substr(at, end - at));
                at = end;
            }
            return words;
        }
        return {};
    };
    using Row = std::vector<std::string>;
    EXPECT_EQ(row("store_page_url"), (Row{"store_page_url", "file", "https://file.example/page"}));
    EXPECT_EQ(row("store_app_url"), (Row{"store_app_url", "environment", "market://from.env"}));
    EXPECT_EQ(row("ludora_game_id"), (Row{"ludora_game_id", "flag", "333"}));
    // An empty value is printed as a pair of quotes, so the row still has three words.
    EXPECT_EQ(row("ad_server_base_url"), (Row{"ad_server_base_url", "default", "\"\""}));
    EXPECT_EQ(row("privacy_policy_url"),
              (Row{"privacy_policy_url", "default", "https://bailacaras.example/privacy"}));
    // Only the shape is checked for these: each must be listed with a source and a value, whatever
    // they are.
    for (const char* key : {"analytics_server_base_url", "house_ad_pages_base_url",
                            "persistent_data_path", "assets_path", "admob_app_id"})
        EXPECT_EQ(row(key).size(), 3u) << key << " is missing\n" << r.out;
}

}  // namespace
}  // namespace bc
