// What the fake shows tests beyond the shared contract: the flushed view, the
// flush count, preloaded entries and a failing flush.

#include "platform/prefs/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include "tests/platform/prefs/TestSupport.h"

namespace bc {
namespace {

TEST(MemoryPreferenceStore, FlushedViewChangesOnlyOnFlush) {
    MemoryPreferenceStore store;
    store.setInt("baile", 3);
    store.setString("borrarRuta", "/tmp/v.mp4");
    // nullopt tells "never flushed" apart from any stored number, which a default value could not.
    EXPECT_EQ(store.flushedInt("baile"), std::nullopt);
    EXPECT_EQ(store.flushCount(), 0u);

    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.flushedInt("baile"), 3);
    EXPECT_EQ(store.flushedString("borrarRuta"), "/tmp/v.mp4");
    EXPECT_EQ(store.flushedString("baile"), std::nullopt);  // the other type reads as absent
    EXPECT_EQ(store.flushCount(), 1u);

    store.remove("baile");
    // A removal is pending like any other write: the flushed view keeps the key until the next
    // flush succeeds.
    EXPECT_TRUE(store.flushedHas("baile"));
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.flushedHas("baile"));
    EXPECT_EQ(store.flushCount(), 2u);
}

TEST(MemoryPreferenceStore, PreloadedEntriesReadAsStoredOnes) {
    MemoryPreferenceStore store;
    // Preloading fills both the live and the flushed view without counting as a flush, so a test
    // can start from stored state and still count from zero.
    store.preload("borrar", 1);
    store.preload("borrarRuta", "/v.mp4");
    EXPECT_EQ(store.getInt("borrar", 0), 1);
    EXPECT_EQ(store.getString("borrarRuta", "0"), "/v.mp4");
    EXPECT_EQ(store.flushedInt("borrar"), 1);
    EXPECT_EQ(store.flushCount(), 0u);
}

TEST(MemoryPreferenceStore, FailedFlushIsLoggedAndKeepsTheChangesForTheNextOne) {
    // The log has to be current before the failing flush, or its message would not be captured
    // here.
    test::ScopedLog log;
    MemoryPreferenceStore store;
    store.setInt("registrada", 1);
    store.setFlushFails(true);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(log.contains("flush failed"));
    EXPECT_EQ(store.flushedInt("registrada"), std::nullopt);
    EXPECT_EQ(store.getInt("registrada", 0), 1);

    // No value is set again: the second flush must write the change still pending from the failed
    // one.
    store.setFlushFails(false);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.flushedInt("registrada"), 1);
    // Two calls, one count: a failed flush is not counted.
    EXPECT_EQ(store.flushCount(), 1u);
}

}  // namespace
}  // namespace bc
