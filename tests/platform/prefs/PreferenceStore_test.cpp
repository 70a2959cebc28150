// The contract every preference store keeps, run over the fake and the SQLite
// store alike: what reads give in memory, and that a flushed store reopened
// gives the same.

#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "tests/platform/prefs/TestSupport.h"

namespace bc {
namespace {

// Owns a store and can "restart the process": a new store over what was flushed.
template <class Store>
struct Harness;

// The fake has no file, so a restart is played by copying the flushed entries into a new store;
// pending changes stay behind in the old one.
template <>
struct Harness<MemoryPreferenceStore> {
    std::unique_ptr<MemoryPreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    void reopen() {
        // The old store must outlive the loop, which iterates over its flushed entries.
        auto old = std::move(store);
        store = std::make_unique<MemoryPreferenceStore>();
        for (const auto& [key, value] : old->flushed()) {
            // Each entry is preloaded under the type it was stored with, since a read of the other
            // type gives the default.
            if (std::holds_alternative<int>(value)) {
                store->preload(key, std::get<int>(value));
            } else {
                store->preload(key, std::get<std::string>(value));
            }
        }
    }
};

// Members are built in this order and destroyed in reverse: the path needs the folder, the store
// needs the path, and the store is gone before its folder is.
template <>
struct Harness<SqlitePreferenceStore> {
    test::TempDir dir;
    std::string path = dir.file("prefs.db");
    std::unique_ptr<SqlitePreferenceStore> store = std::make_unique<SqlitePreferenceStore>(path);
    void reopen() {
        // Destroys the old store before the new one opens the file. Assigning alone would
        // construct the new store first, with two open on the same path for a moment.
        store.reset();
        store = std::make_unique<SqlitePreferenceStore>(path);
    }
};

// Runs every typed test below once for each store type, with a new harness per test. Tests reach
// members through this-> because the base class depends on the template parameter.
template <class Store>
class PreferenceStoreContract : public ::testing::Test {
  protected:
    Harness<Store> h;
    // Looks the store up on each call, because reopen() replaces the object and a reference kept
    // across it would dangle.
    PreferenceStore& store() { return *h.store; }
};

using Stores = ::testing::Types<MemoryPreferenceStore, SqlitePreferenceStore>;
// A store type added to this list also needs its own Harness specialisation, as the primary
// template is only declared.
TYPED_TEST_SUITE(PreferenceStoreContract, Stores);

// A sequence of writes and what key "k" must then read as. At most one of the two typed reads
// finds a value; the other falls back to its default.
struct ReadCase {
    const char* name;
    std::function<void(PreferenceStore&)> writes;
    // What key "k" reads as with the defaults -7 and "def".
    int expectInt;
    std::string expectString;
    bool expectHas;
};

// The defaults -7 and "def" are never written by a case, so reading one back proves that the key
// is absent or holds the other type. That is why zero and the empty text can be told from a
// missing value.
std::vector<ReadCase> readCases() {
    return {
        {"absent", [](PreferenceStore&) {}, -7, "def", false},
        {"int", [](PreferenceStore& s) { s.setInt("k", 3); }, 3, "def", true},
        {"zero int", [](PreferenceStore& s) { s.setInt("k", 0); }, 0, "def", true},
        {"int min", [](PreferenceStore& s) { s.setInt("k", INT_MIN); }, INT_MIN, "def", true},
        {"int max", [](PreferenceStore& s) { s.setInt("k", INT_MAX); }, INT_MAX, "def", true},
        {"text", [](PreferenceStore& s) { s.setString("k", "hola"); }, -7, "hola", true},
        {"text of digits is no int", [](PreferenceStore& s) { s.setString("k", "12"); }, -7, "12",
         true},
        {"empty text", [](PreferenceStore& s) { s.setString("k", ""); }, -7, "", true},
        {"int over text",
         [](PreferenceStore& s) {
             s.setString("k", "x");
             s.setInt("k", 5);
         },
         5, "def", true},
        {"text over int",
         [](PreferenceStore& s) {
             s.setInt("k", 5);
             s.setString("k", "x");
         },
         -7, "x", true},
        {"removed",
         [](PreferenceStore& s) {
             s.setInt("k", 5);
             s.remove("k");
         },
         -7, "def", false},
        {"removing a missing key", [](PreferenceStore& s) { s.remove("k"); }, -7, "def", false},
        {"set again after remove",
         [](PreferenceStore& s) {
             s.setInt("k", 5);
             s.remove("k");
             s.setString("k", "back");
         },
         -7, "back", true},
        {"remove all",
         [](PreferenceStore& s) {
             s.setInt("k", 5);
             s.setString("other", "x");
             s.removeAll();
         },
         -7, "def", false},
        {"set after remove all",
         [](PreferenceStore& s) {
             s.setInt("k", 5);
             s.removeAll();
             s.setInt("k", 6);
         },
         6, "def", true},
        {"set and removed after remove all",
         [](PreferenceStore& s) {
             s.setInt("k", 5);
             s.removeAll();
             s.setInt("k", 6);
             s.remove("k");
         },
         -7, "def", false},
        {"other keys untouched",
         [](PreferenceStore& s) {
             s.setInt("k", 1);
             s.setInt("k2", 2);
             s.remove("k2");
         },
         1, "def", true},
    };
}

// Reads through all three accessors, so a value found under the wrong type or a has() that
// disagrees with the getters shows up. The trace names the case and the stage, as the same checks
// run three times per case.
template <class H>
void expectReads(H& h, const ReadCase& c, const char* when) {
    SCOPED_TRACE(std::string(c.name) + ", " + when);
    EXPECT_EQ(h.store->getInt("k", -7), c.expectInt);
    EXPECT_EQ(h.store->getString("k", "def"), c.expectString);
    EXPECT_EQ(h.store->has("k"), c.expectHas);
}

TYPED_TEST(PreferenceStoreContract, ReadsFollowTheWritesInMemoryAndAfterARestart) {
    for (const ReadCase& c : readCases()) {
        // Clears what the previous case left, in memory and in storage, since all cases share one
        // store.
        this->store().removeAll();
        ASSERT_TRUE(this->store().flush());
        // Earlier flushed state that the case must replace or keep.
        this->store().setString("k", "stale");
        ASSERT_TRUE(this->store().flush());
        // This removal is deliberately left unflushed: the case starts with "k" absent in memory
        // while storage still holds "stale". Even "absent", which writes nothing, then fails after
        // the restart if the flush loses the removal.
        this->store().remove("k");

        c.writes(this->store());
        expectReads(this->h, c, "before flush");
        ASSERT_TRUE(this->store().flush());
        expectReads(this->h, c, "after flush");
        // Reads before this line could be answered from memory; only the reopened store shows what
        // the flush really saved.
        this->h.reopen();
        expectReads(this->h, c, "after restart");
    }
}

TYPED_TEST(PreferenceStoreContract, WritesSinceTheLastFlushAreLostOnRestart) {
    this->store().setInt("kept", 1);
    this->store().setString("changed", "flushed");
    this->store().setInt("removed", 9);
    ASSERT_TRUE(this->store().flush());

    // One pending change of each kind on top of the flushed state: a new key, a changed text, a
    // removal and a changed number. The restart must undo all four.
    this->store().setInt("new", 2);
    this->store().setString("changed", "not flushed");
    this->store().remove("removed");
    this->store().setInt("kept", 100);
    EXPECT_EQ(this->store().getInt("kept", 0), 100);  // in memory at once

    this->h.reopen();
    EXPECT_EQ(this->store().getInt("kept", 0), 1);
    EXPECT_EQ(this->store().getString("changed", ""), "flushed");
    EXPECT_EQ(this->store().getInt("removed", 0), 9);
    EXPECT_FALSE(this->store().has("new"));
}

TYPED_TEST(PreferenceStoreContract, RemoveAllThenFlushEmptiesStorage) {
    for (int i = 0; i < 20; ++i) this->store().setInt("n" + std::to_string(i), i);
    ASSERT_TRUE(this->store().flush());
    // Both changes go into one flush, so the clearing must be applied before the later write: the
    // 20 old keys go and "survivor" stays.
    this->store().removeAll();
    this->store().setInt("survivor", 1);
    ASSERT_TRUE(this->store().flush());
    this->h.reopen();
    EXPECT_FALSE(this->store().has("n0"));
    EXPECT_FALSE(this->store().has("n19"));
    EXPECT_EQ(this->store().getInt("survivor", 0), 1);
}

TYPED_TEST(PreferenceStoreContract, TextsAndKeysComeBackByteForByte) {
    const std::vector<std::string> texts = {
        "",
        "borrarRuta",
        "a\u00f1o \u65e5\u672c \U0001F389",     // UTF-8 of two and four bytes
        std::string("nul\0inside\0", 11),       // embedded NULs
        std::string(1 << 20, 'x') + "end",      // very long
        "'; DROP TABLE entries; --",            // quotes are data
        std::string("\xff\xfe not utf-8", 12),  // bytes kept even when not UTF-8
    };
    // Every text serves once as a value under "t0", "t1" and so on, and once as a key, so the
    // empty text and embedded NULs must work as keys too. The explicit lengths above keep the
    // bytes after a NUL, which a plain literal conversion would cut off.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        this->store().setString("t" + std::to_string(i), texts[i]);
        this->store().setString(texts[i], "key " + std::to_string(i));
    }
    ASSERT_TRUE(this->store().flush());
    this->h.reopen();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(this->store().getString("t" + std::to_string(i), "?"), texts[i]);
        // The number in the value shows that no two keys were merged, for example by cutting one
        // at a NUL.
        EXPECT_EQ(this->store().getString(texts[i], "?"), "key " + std::to_string(i));
    }
}

}  // namespace
}  // namespace bc
