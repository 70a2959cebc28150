// The SQLite store's own promises: a killed writer never leaves a mixed state,
// a file proven bad at start is kept aside and the store starts empty, a file
// that only cannot be written now (full disk, read-only folder, failing disk)
// is left alone and its values still serve the launch, and a location where
// nothing can be written leaves a working in-memory store.

#include "platform/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/prefs/FaultyDisk.h"
#include "tests/platform/prefs/TestSupport.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// One whole state of the kill test: every key derives from the cycle number,
// the padding spans several database pages, and "odd" exists only in odd cycles.
void writeState(PreferenceStore& store, int cycle) {
    store.setInt("cycle", cycle);
    store.setInt("twice", 2 * cycle);
    store.setString("text", "state " + std::to_string(cycle));
    store.setString("pad", std::string(9000, static_cast<char>('a' + cycle % 26)));
    if (cycle % 2 == 1) {
        store.setInt("odd", cycle);
    } else {
        store.remove("odd");
    }
}

// The cycle the store holds (0 when none), checking that every key agrees with it.
int readState(const PreferenceStore& store) {
    int cycle = store.getInt("cycle", 0);
    if (cycle == 0) {
        EXPECT_FALSE(store.has("twice") || store.has("text") || store.has("pad"));
        return 0;
    }
    EXPECT_EQ(store.getInt("twice", -1), 2 * cycle);
    EXPECT_EQ(store.getString("text", ""), "state " + std::to_string(cycle));
    EXPECT_EQ(store.getString("pad", ""), std::string(9000, static_cast<char>('a' + cycle % 26)));
    EXPECT_EQ(store.getInt("odd", 0), cycle % 2 == 1 ? cycle : 0);
    return cycle;
}

TEST(SqlitePreferenceStore, AWriterKilledAtAnyMomentLeavesExactlyOneFlushedState) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.db");
    std::mt19937 rng(20261114);
    std::uniform_int_distribution<int> killAfterUs(0, 40000);
    int held = 0;  // the cycle the store held before the trial

    for (int trial = 1; trial <= 50; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int firstCycle = trial * 100000;
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            SqlitePreferenceStore store(path);
            for (int cycle = firstCycle;; ++cycle) {
                writeState(store, cycle);
                if (!store.flush()) ::_exit(3);
                // Told only once the flush has returned: this state must survive.
                if (::write(reports[1], &cycle, sizeof cycle) != sizeof cycle) ::_exit(4);
            }
        }
        ::close(reports[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        int lastFlushed = 0, cycle = 0;
        while (::read(reports[0], &cycle, sizeof cycle) == sizeof cycle) lastFlushed = cycle;
        ::close(reports[0]);

        test::ScopedLog log;
        SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.isPersistent());
        EXPECT_EQ(log.errors(), "");
        int now = readState(store);
        // The last reported flush, or the one in flight when the kill came.
        int inFlight = lastFlushed == 0 ? firstCycle : lastFlushed + 1;
        int before = lastFlushed == 0 ? held : lastFlushed;
        EXPECT_TRUE(now == before || now == inFlight)
            << "held " << now << ", last reported " << lastFlushed << ", before " << held;
        held = now;
    }
}

// A writer that died in the middle of updating its WAL index leaves an index
// to rebuild: the store is sound, only a writable connection may repair it.
// A writer killed in the middle of a transaction of the old journal mode leaves
// a hot journal; only a read-write connection may roll it back, so the read-only
// look at the file first must not take it for a file that cannot be opened.
TEST(SqlitePreferenceStore, AHotJournalLeftByAKilledWriterIsRolledBackAndTheStoreKept) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        SqlitePreferenceStore store(path);
        store.setInt("kept", 7);
        ASSERT_TRUE(store.flush());
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ::_exit(2);
        // A tiny cache spills the changed pages into the file while the journal
        // still holds the old ones; then the writer dies before it commits.
        if (sqlite3_exec(db,
                         "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN;"
                         "UPDATE entries SET int_value = 8 WHERE key = 'kept';"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                         " WHERE i < 400) INSERT INTO entries(key, text_value)"
                         " SELECT 'pad' || i, hex(randomblob(900)) FROM n;",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(3);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    ASSERT_TRUE(std::filesystem::exists(path + "-journal")) << "no hot journal was left";

    test::ScopedLog log;
    SqlitePreferenceStore store(path);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(log.errors(), "");
    EXPECT_EQ(store.getInt("kept", -1), 7);
    EXPECT_EQ(store.getString("pad1", "none"), "none");
    EXPECT_FALSE(std::filesystem::exists(path + ".bad-1"));
}

TEST(SqlitePreferenceStore, AWalIndexLeftToRebuildByADeadWriterKeepsTheStore) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.db");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePreferenceStore store(path);
        writeState(store, 7);
        ::_exit(store.flush() ? 0 : 3);  // dies holding its WAL and index
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(path + "-wal"));
    // The index header the dead writer was rewriting: garbage.
    test::writeFile(path + "-shm", std::string(32768, '\x5a'));

    test::ScopedLog log;
    SqlitePreferenceStore store(path);
    EXPECT_EQ(log.errors(), "");
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(readState(store), 7);
    EXPECT_FALSE(fs::exists(path + ".bad-1")) << "nothing was kept aside";
}

// A database of some other program.
void writeUnrelatedDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT);"
                           "INSERT INTO photos(name) VALUES('cara.png');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A real store of several pages cut in half, as a full disk or a bad copy leaves it.
void writeTruncatedStore(const std::string& path) {
    {
        SqlitePreferenceStore store(path);
        for (int i = 0; i < 200; ++i)
            store.setString("k" + std::to_string(i), std::string(500, 'v'));
        ASSERT_TRUE(store.flush());
    }
    fs::resize_file(path, fs::file_size(path) / 2);
}

struct BadFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

TEST(SqlitePreferenceStore, AnUnusableFileAtStartIsMovedAsideAndTheStoreStartsEmpty) {
    const std::vector<BadFileCase> cases = {
        {"garbage bytes",
         [](const std::string& p) { test::writeFile(p, std::string(5000, '\x5a')); }},
        {"garbage with journals",
         [](const std::string& p) {
             test::writeFile(p, "not a database at all");
             test::writeFile(p + "-wal", "junk wal");
             test::writeFile(p + "-shm", "junk shm");
         }},
        {"truncated store", writeTruncatedStore},
        {"unrelated database", writeUnrelatedDatabase},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.file("prefs.db");
        c.make(path);
        const std::string original = fs::is_regular_file(path) ? test::readFile(path) : "";
        const std::string wal = fs::exists(path + "-wal") ? test::readFile(path + "-wal") : "";

        test::ScopedLog log;
        {
            SqlitePreferenceStore store(path);
            EXPECT_TRUE(store.isPersistent());
            EXPECT_EQ(store.movedAsidePath(), path + ".bad-1");
            EXPECT_TRUE(log.contains(path)) << log.errors();
            EXPECT_TRUE(log.contains("moved the unusable")) << log.errors();
            EXPECT_FALSE(store.has("k0"));
            store.setInt("fresh", 1);
            ASSERT_TRUE(store.flush());
        }
        EXPECT_EQ(fs::is_regular_file(path + ".bad-1") ? test::readFile(path + ".bad-1") : "",
                  original);
        if (!wal.empty()) {
            EXPECT_EQ(test::readFile(path + ".bad-1-wal"), wal);
        }

        SqlitePreferenceStore reopened(path);
        EXPECT_EQ(reopened.getInt("fresh", 0), 1);
        EXPECT_EQ(reopened.movedAsidePath(), "");
    }
}

TEST(SqlitePreferenceStore, ASecondBadFileNeverReplacesTheFirstOneKeptAside) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.db");
    test::writeFile(path, "first bad file");
    test::writeFile(path + ".bad-2-wal", "someone else's");  // a taken name is skipped whole
    { SqlitePreferenceStore store(path); }
    test::writeFile(path, "second bad file");
    SqlitePreferenceStore store(path);

    EXPECT_EQ(store.movedAsidePath(), path + ".bad-3");
    EXPECT_EQ(test::readFile(path + ".bad-1"), "first bad file");
    EXPECT_EQ(test::readFile(path + ".bad-3"), "second bad file");
    EXPECT_EQ(test::readFile(path + ".bad-2-wal"), "someone else's");
}

TEST(SqlitePreferenceStore, AnUnwritableLocationGivesAnInMemoryStoreWhoseFlushesFail) {
    test::TempDir dir;
    test::writeFile(dir.file("plain-file"), "x");
    // Nothing can be created below a regular file, whoever runs the test.
    const std::string path = dir.file("plain-file/prefs.db");

    test::ScopedLog log;
    SqlitePreferenceStore store(path);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(log.contains("cannot open " + path)) << log.errors();

    store.setInt("baile", 4);
    EXPECT_EQ(store.getInt("baile", 0), 4);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(log.contains("changes not saved")) << log.errors();
    EXPECT_EQ(test::readFile(dir.file("plain-file")), "x");
}

// A store with values, closed cleanly: a WAL-mode file with no -wal or -shm beside it.
void writeSavedStore(const std::string& path) {
    SqlitePreferenceStore store(path);
    store.setInt("Coins", 42);
    store.setString("borrarRuta", "/videos/baile.mp4");
    ASSERT_TRUE(store.flush());
}

// What a launch on a disk that cannot take writes must do: leave the file as it
// was, keep nothing aside, and (when the file can be read) serve its values
// from memory, telling in the log that changes will not be saved.
void expectFileLeftAlone(const std::string& path, const std::string& before, bool readable) {
    test::ScopedLog log;
    {
        SqlitePreferenceStore store(path);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.movedAsidePath(), "");
        EXPECT_FALSE(log.contains("moved the unusable")) << log.errors();
        if (readable) {
            EXPECT_EQ(store.getInt("Coins", 0), 42);
            EXPECT_EQ(store.getString("borrarRuta", ""), "/videos/baile.mp4");
            EXPECT_TRUE(log.contains("changes will not be saved")) << log.errors();
        } else {
            EXPECT_TRUE(log.contains("running in memory only")) << log.errors();
        }
        store.setInt("Coins", 43);
        EXPECT_EQ(store.getInt("Coins", 0), 43);
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(log.contains("changes not saved")) << log.errors();
    }
    EXPECT_EQ(test::readFile(path), before);
    EXPECT_FALSE(fs::exists(path + ".bad-1"));
}

TEST(SqlitePreferenceStore, AFileThatCannotBeWrittenNowIsLeftAloneAndItsValuesServeTheLaunch) {
    struct Case {
        const char* name;
        test::DiskFault fault;
        bool readable;
    };
    const Case cases[] = {
        {"full disk", test::DiskFault::Full, true},
        {"read-only folder", test::DiskFault::ReadOnly, true},
        {"failing disk", test::DiskFault::Failing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.file("prefs.db");
        writeSavedStore(path);
        const std::string before = test::readFile(path);
        {
            test::ScopedFaultyDisk disk(c.fault);
            expectFileLeftAlone(path, before, c.readable);
        }
        // Once the disk is sound again, the launch after finds every value.
        SqlitePreferenceStore store(path);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.getInt("Coins", 0), 42);
    }
}

// The same on a real file system: a small tmpfs filled up, then made read-only.
// Mounting needs privileges a CI runner may not give; the fake above covers it.
class SmallTmpfs {
  public:
    explicit SmallTmpfs(const std::string& where) : where_(where) {
        if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=256k") == 0) {
            mounted_ = true;
        } else {
            why_ = std::strerror(errno);
        }
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    bool makeReadOnly() {
        return ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Writes a filler file until the file system refuses more.
    void fill() {
        std::FILE* f = std::fopen((where_ + "/filler").c_str(), "wb");
        if (f == nullptr) return;
        static const char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        std::fclose(f);
    }

  private:
    std::string where_;
    bool mounted_ = false;
    std::string why_;
};

TEST(SqlitePreferenceStore, OnARealFullOrReadOnlyFileSystemTheFileIsLeftAlone) {
    for (const char* fault : {"full", "read-only"}) {
        SCOPED_TRACE(fault);
        test::TempDir dir;
        SmallTmpfs disk(dir.path().string());
        if (!disk.mounted()) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why()
                         << "); the file-system fake covers these faults";
        }
        const std::string path = dir.file("prefs.db");
        writeSavedStore(path);
        const std::string before = test::readFile(path);
        if (std::string(fault) == "full") {
            disk.fill();
        } else {
            ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);
        }
        expectFileLeftAlone(path, before, true);
    }
}

TEST(SqlitePreferenceStore, FlushWithNothingChangedSucceedsWithoutTouchingTheFile) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        SqlitePreferenceStore store(path);
        store.setInt("a", 1);
        ASSERT_TRUE(store.flush());
    }
    auto before = fs::last_write_time(path);
    SqlitePreferenceStore store(path);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(fs::last_write_time(path), before);
}

}  // namespace
}  // namespace bc
