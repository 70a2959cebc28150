// The local file system's own promises: where the persistent-data folder is,
// and that a replaced file is never seen half written.

#include "platform/files/LocalFileSystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "tests/platform/prefs/TestSupport.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    // The old value is copied before anything changes, because setenv and unsetenv may invalidate
    // the text getenv points at. old_ stays empty when the variable was unset, which lets the
    // destructor tell an unset variable from one set to "".
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Kept as a pointer, not copied, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LocalFileSystem, ThePersistentDataFolderFollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // An absolute XDG_DATA_HOME gets "/bailacaras" appended; unset, empty and relative values fall
    // back to .local/share under HOME.
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/bailacaras"},
        {std::nullopt, "/home/ana/.local/share/bailacaras"},
        {"", "/home/ana/.local/share/bailacaras"},
        {"relative/data", "/home/ana/.local/share/bailacaras"},  // ignored, as XDG asks
    };
    // HOME is pinned so the expected paths do not depend on the account running the test.
    ScopedEnv home("HOME", "/home/ana");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        // Built inside the loop, so each case's value is undone before the next one is set.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(LocalFileSystem::defaultPersistentDataPath(), c.expected);
    }
}

TEST(LocalFileSystem, CreatesThePersistentDataFolder) {
    test::TempDir dir;
    {
        ScopedEnv xdg("XDG_DATA_HOME", dir.file("xdg"));
        LocalFileSystem files("/assets");
        EXPECT_EQ(files.persistentDataPath(), dir.file("xdg/bailacaras"));
        EXPECT_EQ(files.assetsPath(), "/assets");
    }
    // Checked after the object and the variable are gone: the folder stays on disk.
    EXPECT_TRUE(fs::is_directory(dir.file("xdg/bailacaras")));

    // A folder passed in is used as it stands, without "bailacaras" appended, and both missing
    // levels are created.
    LocalFileSystem given("/assets", dir.file("given/deeper"));
    EXPECT_EQ(given.persistentDataPath(), dir.file("given/deeper"));
    EXPECT_TRUE(fs::is_directory(dir.file("given/deeper")));
}

TEST(LocalFileSystem, AnUncreatableDataFolderIsLoggedAndWritesThereFail) {
    test::TempDir dir;
    // A regular file stands where a parent folder is needed, so creating "file/data" fails even
    // for root, which permission bits would not ensure.
    test::writeFile(dir.file("file"), "x");
    test::ScopedLog log;
    LocalFileSystem files("/assets", dir.file("file/data"));
    EXPECT_TRUE(log.contains("persistent-data folder " + dir.file("file/data"))) << log.errors();
    // Construction itself succeeds; the trouble shows in the log and in the false that a later
    // write returns.
    EXPECT_FALSE(files.writeAll(files.persistentDataPath() + "/a", std::vector<std::uint8_t>{1}));
}

TEST(LocalFileSystem, AWriteLeavesNoTemporaryFileBehind) {
    test::TempDir dir;
    LocalFileSystem files(dir.file("assets"), dir.file("data"));
    // The first write creates the file and the next two replace it, so both ways are covered.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(files.writeAll(dir.file("data/a.png"), std::vector<std::uint8_t>(100, 7)));
    }
    // The target is the data folder itself, which a file cannot replace.
    ASSERT_FALSE(files.writeAll(dir.file("data"), std::vector<std::uint8_t>(100, 7)));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.file("data"))) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(LocalFileSystem, AWriterKilledMidwayLeavesTheOldOrTheNewFileWhole) {
    test::TempDir dir;
    const std::string path = dir.file("data/screen.png");
    // Two contents far larger than one write, told apart by every byte.
    const std::vector<std::uint8_t> a(4 << 20, 'a'), b(4 << 20, 'b');
    {
        LocalFileSystem files(dir.file("assets"), dir.file("data"));
        // A whole file must exist before the first trial, since a child killed after 0
        // microseconds may have written nothing.
        ASSERT_TRUE(files.writeAll(path, a));
    }
    // The fixed seed repeats the same delays from run to run, though where each lands in a write
    // still depends on scheduling.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> killAfterUs(0, 30000);
    for (int trial = 0; trial < 20; ++trial) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops until SIGKILL and so never returns into the test framework. It
            // writes b first, then a, in turn.
            LocalFileSystem files(dir.file("assets"), dir.file("data"));
            for (int i = 0;; ++i) files.writeAll(path, i % 2 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // waitpid has returned, so the writer is gone and the file cannot change while it is read.
        std::string content = test::readFile(path);
        // Both contents are 4 MiB (4194304 bytes), so any other size means a partial write. This
        // also ensures content[0] exists below.
        ASSERT_EQ(content.size(), a.size()) << "trial " << trial;
        // One repeated byte means one content; a mix of 'a' and 'b' would mean the two writes were
        // blended.
        ASSERT_TRUE(content.find_first_not_of(content[0]) == std::string::npos)
            << "trial " << trial;
    }
}

}  // namespace
}  // namespace bc
