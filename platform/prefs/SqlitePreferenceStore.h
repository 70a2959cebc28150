#pragma once
// The preference store kept in one SQLite database file (the host puts it in
// the persistent-data folder). Every entry is read into memory when the store
// opens; a flush writes the changes since the last one as one transaction.
//
// Durability: WAL journal with synchronous=FULL, so a flush that returned true
// is on disk even if the machine loses power right after, and a process killed
// at any moment leaves the last committed flush (a torn transaction is rolled
// back when the file is next opened). Flushes are rare (after a group of
// writes), so the one fsync each costs is cheap.
//
// A file proven bad — not a database, corrupt, failing its quick check, some
// other schema, or no file at all — is moved aside as "<path>.bad-N" (with its
// -wal and -shm, never over an earlier one) and the store starts empty. A file
// that merely cannot be used now (an I/O error, a full disk, a read-only
// folder) is left as it is: its values are read without writing when they can
// be, and the store runs from memory for this launch, every flush failing.
// When no database can be had at all, the store starts empty in memory.

#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PreferenceTable.h"

namespace bc {

class SqlitePreferenceStore final : public PreferenceStore {
  public:
    explicit SqlitePreferenceStore(std::string path);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int getInt(std::string_view key, int defaultValue) const override;
    void setInt(std::string_view key, int value) override;
    std::string getString(std::string_view key, std::string_view defaultValue) const override;
    void setString(std::string_view key, std::string_view value) override;
    bool has(std::string_view key) const override;
    void remove(std::string_view key) override;
    void removeAll() override;
    bool flush() override;

    const std::string& path() const { return path_; }
    // False when the store lives in memory only (its flushes fail).
    bool isPersistent() const;
    // Where a bad file found at start was moved; empty when none was.
    const std::string& movedAsidePath() const { return movedAside_; }

  private:
    struct Database;
    enum class OpenResult { Opened, Damaged, Unavailable };

    OpenResult open();
    bool openConnection(Database& db, const std::string& name, int flags);
    OpenResult checkFile(Database& db, bool& fresh);
    OpenResult checkSchema(Database& db, bool& fresh);
    OpenResult loadEntries(Database& db, PreferenceTable& loaded);
    // Logs and classifies a failure by the file's damage or the lack of it.
    OpenResult damaged(const std::string& why);
    OpenResult failed(const Database& db, const std::string& what);
    bool readSnapshot();
    bool moveAside();

    std::string path_;
    std::string movedAside_;
    std::string unsaved_;  // why flushes fail, when they do
    bool quiet_ = false;   // failures of a second attempt go unlogged
    std::unique_ptr<Database> db_;
    PreferenceTable table_;
};

}  // namespace bc
