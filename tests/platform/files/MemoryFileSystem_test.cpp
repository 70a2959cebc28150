// What the fake adds for tests: preloaded files, a write count and failures on demand.

#include "platform/files/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include "tests/platform/prefs/TestSupport.h"

namespace bc {
namespace {

TEST(MemoryFileSystem, PathsNameTheSameFileHoweverTheyAreSpelt) {
    MemoryFileSystem files;
    // The "/./" and "//" vanish when the path is normalised. put() is preloading, so writeCount()
    // stays 0 at the end.
    files.put("/memory/data/./videos//v.mp4", "mp4");
    EXPECT_EQ(files.text("/memory/data/videos/v.mp4"), "mp4");
    // Folders exist because a file lies below them. "vid" is only part of the name "videos", so it
    // matches nothing.
    EXPECT_TRUE(files.exists("/memory/data/videos/"));
    EXPECT_TRUE(files.exists("/memory/data"));
    EXPECT_FALSE(files.exists("/memory/data/vid"));
    EXPECT_EQ(files.writeCount(), 0);
}

TEST(MemoryFileSystem, SwitchedOnFailuresAreLoggedAndLoseNothing) {
    MemoryFileSystem files;
    files.put("/memory/data/v.mp4", "old");
    test::ScopedLog log;

    files.setWritesFail(true);
    EXPECT_FALSE(files.writeAll("/memory/data/v.mp4", std::vector<std::uint8_t>{'n'}));
    // The simulated failure must log the path and the system's own wording for a full disk.
    EXPECT_TRUE(log.contains("cannot write /memory/data/v.mp4: No space left on device"));

    files.setRemovesFail(true);
    EXPECT_FALSE(files.remove("/memory/data/v.mp4"));
    EXPECT_EQ(files.lastError(), "Permission denied");
    EXPECT_TRUE(files.remove("/memory/data/missing"));  // still no error when not there
    // Neither the refused write nor the refused removal touched the content, and a failed write is
    // not counted.
    EXPECT_EQ(files.text("/memory/data/v.mp4"), "old");
    EXPECT_EQ(files.writeCount(), 0);
}

}  // namespace
}  // namespace bc
