// The desktop opener runs a stand-in for xdg-open that writes down what it got.

#include "platform/system/DesktopUrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/system/FakeUrlOpener.h"
#include "tests/platform/prefs/TestSupport.h"

namespace bc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Polls until `done` holds or five seconds have gone by.
template <class Fn>
bool eventually(Fn done) {
    // The condition is tested before the clock, so it runs at least once and an immediate success
    // costs no sleep. The steady clock keeps the limit right if the system time is changed.
    for (auto until = std::chrono::steady_clock::now() + 5s; !done();) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// True while the process exists, zombie included.
bool processExists(int pid) {
    // A zombie keeps its /proc entry until its parent waits for it, so the entry vanishing shows
    // that the child was reaped and did not merely exit.
    return fs::exists("/proc/" + std::to_string(pid));
}

class DesktopUrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        script = dir.file("fake-xdg-open");
        // Records its argument count and first argument; "; touch" in an address
        // would create a file only if a shell ever read it.
        test::writeFile(script,
                        "#!/bin/sh\n"
                        "cd \"$(dirname \"$0\")\"\n"
                        "printf '%s' \"$1\" > arg.tmp\n"
                        "printf '%s' \"$#\" > count\n"
                        "mv arg.tmp arg\n");
        // Without the execute bit the script could not be started as a program.
        fs::permissions(script, fs::perms::owner_all);
    }
    test::TempDir dir;
    std::string script;
};

TEST_F(DesktopUrlOpenerTest, PassesTheAddressAsOneUntouchedArgumentAndReapsTheChild) {
    const std::string addresses[] = {
        "https://bailacaras.example/policy?app=1&lang=es",
        "market://details?id=com.example.bailacaras",
        "https://x.example/$(touch pwned); touch pwned2 `touch pwned3` | cat &",
        "https://x.example/it's \"quoted\" with spaces * ?",
        "https://x.example/\u00f1and\u00fa",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // The record of the previous address must go first, or the wait below would succeed at
        // once on the old file.
        fs::remove(dir.file("arg"));
        DesktopUrlOpener opener(script);
        ASSERT_TRUE(opener.open(address));
        ASSERT_TRUE(eventually([&] { return fs::exists(dir.file("arg")); }));
        EXPECT_EQ(test::readFile(dir.file("arg")), address);
        EXPECT_EQ(test::readFile(dir.file("count")), "1");
        int pid = opener.lastChildPid();
        EXPECT_TRUE(eventually([&] { return !processExists(pid); })) << "zombie " << pid;
    }
    EXPECT_FALSE(fs::exists(dir.file("pwned")) || fs::exists(dir.file("pwned2")) ||
                 fs::exists(dir.file("pwned3")));
}

TEST_F(DesktopUrlOpenerTest, RefusesTextsThatAreNotAddressesWithoutStartingAnything) {
    // The last text needs its explicit length of 23: 18 characters up to the slash, the zero byte
    // and "tail". Built without it, the string would stop at the zero and be a valid address.
    const std::string refused[] = {"",
                                   "--help",
                                   "-https://x.example",
                                   "no scheme",
                                   "1http://x.example",
                                   "ht tp://x.example",
                                   "https://x.example/\nsecond line",
                                   std::string("https://x.example/\0tail", 23)};
    DesktopUrlOpener opener(script);
    // The fake has to refuse the same texts, so that code tested against it meets the same rule as
    // with the real opener.
    FakeUrlOpener fake;
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        // A new log for each text means the message must come from this attempt and not from an
        // earlier one.
        test::ScopedLog log;
        EXPECT_FALSE(opener.open(text));
        EXPECT_TRUE(log.contains("refusing to open"));
        EXPECT_FALSE(fake.open(text));
    }
    // The pid is still 0 because no child was started for any of these texts.
    EXPECT_EQ(opener.lastChildPid(), 0);
    EXPECT_TRUE(fake.opened.empty());
}

TEST_F(DesktopUrlOpenerTest, AMissingProgramIsAnErrorLine) {
    test::ScopedLog log;
    DesktopUrlOpener opener(dir.file("no-such-program"));
    // The address is valid, so the false result can only come from failing to start the program.
    EXPECT_FALSE(opener.open("https://x.example/"));
    EXPECT_TRUE(log.contains("cannot start " + dir.file("no-such-program"))) << log.errors();
}

}  // namespace
}  // namespace bc
