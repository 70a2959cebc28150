/*
 * Keeps preferences in a SQLite file, with a memory table answering every read. Construction
 * checks the file, prepares the statements and loads the rows; if that fails, the file is moved
 * aside and opening is tried once more. Setters touch only the table, and flush replays its
 * pending changes in one transaction. A null `db_` means that no database could be opened, and the
 * store then works from memory alone.
 */
#include "platform/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/core/Log.h"

namespace bc {

namespace {

// Marks a database as this app's preference store ("BCPS") and gives the
// layout of its one table.
constexpr int kApplicationId = 0x42435053;
constexpr int kSchemaVersion = 1;

// The CHECK demands exactly one value per row: an integer with a NULL text passes, while both set
// or both NULL is refused. The column left NULL tells the loader the entry's type.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value BLOB,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";

// lstat does not follow links, so a dangling symbolic link counts as existing.
bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// rename() that fails with EEXIST instead of replacing `to`.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two codes mean that the flag is unsupported. Other failures return with errno
    // intact, because moveAside tells EEXIST from the rest.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: link() refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

// Owns one connection and the statements flush reuses. It may be destroyed half set up, as SQLite
// accepts null in both the finalize and close calls.
struct SqlitePreferenceStore::Database {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* clear = nullptr;

    ~Database() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        sqlite3_finalize(clear);
        sqlite3_close_v2(handle);
    }

    // SQLite normally gives a handle even when opening fails, so the message can be read from it;
    // a null handle means it could not be allocated.
    std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    bool exec(const char* sql) {
        return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) ==
               SQLITE_OK;
    }

    // Runs a one-row query; false when it fails or gives no row.
    bool queryOne(const char* sql, std::string* text, sqlite3_int64* number) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
        bool ok = sqlite3_step(stmt) == SQLITE_ROW;
        if (ok && text) {
            // The text belongs to the statement, so it is copied before the finalize below. The
            // byte count is asked for after the conversion to text, which can change it.
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            *text =
                p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))) : "";
        }
        if (ok && number) *number = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return ok;
    }

    // Steps a cached statement once and readies it for the next use.
    bool run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        // A reset keeps the bindings. Without this, an integer bound to ?2 would still be there
        // when the next entry binds a text to ?3, and the row would break the table's CHECK.
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }
};

bool SqlitePreferenceStore::openConnection(Database& db, int flags) {
    if (sqlite3_open_v2(path_.c_str(), &db.handle, flags, nullptr) != SQLITE_OK) {
        logError("preferences: cannot open " + path_ + ": " + db.error() + " (" +
                 std::strerror(sqlite3_system_errno(db.handle)) + ")");
        return false;
    }
    sqlite3_extended_result_codes(db.handle, 1);
    // Another instance of the app may be flushing the same file.
    sqlite3_busy_timeout(db.handle, 2000);
    return true;
}

// Ours (marked and versioned) or fresh (nothing in it yet); anything else is unusable.
bool SqlitePreferenceStore::checkSchema(Database& db, bool& fresh, std::string& why) {
    sqlite3_int64 appId = 0, version = 0, objects = 0;
    if (!db.queryOne("PRAGMA application_id", nullptr, &appId) ||
        !db.queryOne("PRAGMA user_version", nullptr, &version) ||
        !db.queryOne("SELECT count(*) FROM sqlite_schema", nullptr, &objects)) {
        why = db.error();
        return false;
    }
    // A new or zero-length file reports 0 for all three and counts as fresh. One without tables
    // but with a foreign application_id does not, and is refused below.
    fresh = objects == 0 && appId == 0 && version == 0;
    if (!fresh && (appId != kApplicationId || version != kSchemaVersion)) {
        why = "not a preference store (application_id " + std::to_string(appId) +
              ", user_version " + std::to_string(version) + ")";
        return false;
    }
    return true;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) : path_(std::move(path)) {
    if (open()) return;
    // The file is there but unusable: keep it for inspection and start afresh.
    db_.reset();
    // Nothing is retried when no file exists at the path, since there is then nothing to move out
    // of the way.
    if (pathExists(path_) && moveAside() && open()) return;
    db_.reset();
    logError("preferences: no usable database at " + path_ +
             "; running in memory only, nothing will be saved");
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

bool SqlitePreferenceStore::open() {
    auto unusable = [&](const std::string& why) {
        logError("preferences: " + path_ + " is unusable: " + why);
        return false;
    };
    bool fresh = true;
    // A missing file skips the probe, because a read-only connection cannot create it.
    if (pathExists(path_)) {
        // Judge an existing file on a read-only connection first: a read-write one
        // would checkpoint or drop its journal on close, changing the bad file
        // before it is kept aside.
        Database probe;
        if (!openConnection(probe, SQLITE_OPEN_READONLY)) return false;
        std::string check;
        // A sound database gives the single row "ok"; otherwise the first row describes a problem,
        // and that one is logged.
        if (!probe.queryOne("PRAGMA quick_check", &check, nullptr)) return unusable(probe.error());
        if (check != "ok") return unusable("quick_check: " + check);
        std::string why;
        if (!checkSchema(probe, fresh, why)) return unusable(why);
    }

    auto db = std::make_unique<Database>();
    if (!openConnection(*db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return false;
    std::string why;
    // Checked again because the file may have just been created, or changed by another instance
    // since the probe. This answer decides whether the table is created.
    if (!checkSchema(*db, fresh, why)) return unusable(why);

    std::string mode;
    if (!db->queryOne("PRAGMA journal_mode=WAL", &mode, nullptr)) return unusable(db->error());
    if (mode != "wal") {
        logWarning("preferences: " + path_ + " uses journal mode " + mode + " instead of wal");
    }
    if (!db->exec("PRAGMA synchronous=FULL")) return unusable(db->error());

    if (fresh) {
        // Table and both marks are committed together, so an interrupted creation leaves a file
        // that still counts as fresh. If two instances both see a fresh file, the second waits for
        // the lock and IF NOT EXISTS lets it repeat the steps harmlessly.
        std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                             ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                             ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT";
        if (!db->exec(create.c_str())) {
            // Copied first, as the ROLLBACK replaces the connection's message.
            std::string failure = db->error();
            db->exec("ROLLBACK");
            return unusable("cannot create the table: " + failure);
        }
    }

    // Preparing also tests the layout: a table lacking one of these columns fails here, before any
    // entry is read.
    if (!db->prepare("INSERT INTO entries(key, int_value, text_value) VALUES(?1, ?2, ?3)"
                     " ON CONFLICT(key) DO UPDATE SET"
                     " int_value = excluded.int_value, text_value = excluded.text_value",
                     &db->upsert) ||
        !db->prepare("DELETE FROM entries WHERE key = ?1", &db->erase) ||
        !db->prepare("DELETE FROM entries", &db->clear)) {
        return unusable("wrong table layout: " + db->error());
    }

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db->handle, "SELECT key, int_value, text_value FROM entries", -1,
                           &select, nullptr) != SQLITE_OK) {
        return unusable(db->error());
    }
    // Filled separately so that a failure halfway through the rows leaves `table_` untouched.
    PreferenceTable loaded;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(select, 1);
            // SQLite integers have 64 bits: 2147483648 does not fit an int and is skipped rather
            // than cut down. The row itself stays in the file.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                logWarning("preferences: entry \"" + key + "\" is out of range; ignored");
                continue;
            }
            loaded.load(std::move(key), static_cast<int>(v));
        } else if (sqlite3_column_type(select, 2) != SQLITE_NULL) {
            // SQLite returns a null pointer for a zero-length blob, which becomes an empty string
            // here.
            auto* p = static_cast<const char*>(sqlite3_column_blob(select, 2));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(select, 2));
            loaded.load(std::move(key), std::string(p ? p : "", p ? n : 0));
        } else {
            logWarning("preferences: entry \"" + key + "\" has no value; ignored");
        }
    }
    sqlite3_finalize(select);
    // The loop ends on a read error as well as on the last row; only SQLITE_DONE means that every
    // row was seen.
    if (rc != SQLITE_DONE) return unusable("reading entries: " + db->error());

    if (sqlite3_db_readonly(db->handle, "main") == 1) {
        logWarning("preferences: " + path_ + " is read-only; changes will not be saved");
    }
    // The members change only now, after every check has passed. The loaded table has no pending
    // changes, so a flush right after opening writes nothing.
    table_ = std::move(loaded);
    db_ = std::move(db);
    return true;
}

bool SqlitePreferenceStore::moveAside() {
    for (int n = 1; n < 10000; ++n) {
        std::string base = path_ + ".bad-" + std::to_string(n);
        // All three names must be free, so that the database and its side files keep the same
        // number.
        if (pathExists(base) || pathExists(base + "-wal") || pathExists(base + "-shm")) continue;
        if (!renameNoReplace(path_, base)) {
            // Another process took the name after the check above; try the next number.
            if (errno == EEXIST) continue;
            logError("preferences: cannot move " + path_ + " aside: " + std::strerror(errno));
            return false;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            std::string from = path_ + suffix;
            if (!pathExists(from) || renameNoReplace(from, base + suffix)) continue;
            // A journal left beside a new database would be replayed into it.
            if (::unlink(from.c_str()) != 0) {
                logError("preferences: cannot move " + from + " aside: " + std::strerror(errno));
                return false;
            }
        }
        movedAside_ = base;
        logError("preferences: moved the unusable " + path_ + " to " + base +
                 "; starting with empty preferences");
        return true;
    }
    logError("preferences: cannot move " + path_ + " aside: too many earlier copies");
    return false;
}

// Tells whether a database is open, not whether it can be written: one opened read-only counts
// too.
bool SqlitePreferenceStore::isPersistent() const {
    return db_ != nullptr;
}

int SqlitePreferenceStore::getInt(std::string_view key, int defaultValue) const {
    return table_.getInt(key, defaultValue);
}

void SqlitePreferenceStore::setInt(std::string_view key, int value) {
    table_.set(key, value);
}

std::string SqlitePreferenceStore::getString(std::string_view key,
                                             std::string_view defaultValue) const {
    return table_.getString(key, defaultValue);
}

void SqlitePreferenceStore::setString(std::string_view key, std::string_view value) {
    table_.set(key, std::string(value));
}

bool SqlitePreferenceStore::has(std::string_view key) const {
    return table_.has(key);
}
void SqlitePreferenceStore::remove(std::string_view key) {
    table_.remove(key);
}
void SqlitePreferenceStore::removeAll() {
    table_.removeAll();
}

// Replays the pending changes inside one transaction and forgets them only after the commit. Any
// failure leaves them in the table, so the next flush starts again from the full set.
bool SqlitePreferenceStore::flush() {
    const PreferenceTable::Changes& changes = table_.changes();
    // With nothing pending this succeeds even without a database.
    if (changes.empty()) return true;
    if (!db_) {
        logError("preferences: changes not saved: no usable database at " + path_);
        return false;
    }
    Database& db = *db_;
    auto fail = [&]() {
        logError("preferences: flush to " + path_ + " failed: " + db.error());
        // Autocommit is on when no transaction is open: BEGIN itself failed, or SQLite already
        // rolled back on the error. A ROLLBACK would then be an error of its own.
        if (!sqlite3_get_autocommit(db.handle)) db.exec("ROLLBACK");
        return false;
    };

    // IMMEDIATE takes the write lock at once, so a competing writer is waited for here and not
    // halfway through the entries.
    if (!db.exec("BEGIN IMMEDIATE")) return fail();
    // Must precede the entries, which hold only what was set after the clear.
    if (changes.clearAll && !db.run(db.clear)) return fail();
    for (const auto& [key, value] : changes.entries) {
        sqlite3_stmt* stmt = value ? db.upsert : db.erase;
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying. They stay in the
        // change set until markFlushed, and run drops the bindings before that.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value && std::holds_alternative<int>(*value)) {
            sqlite3_bind_int(stmt, 2, std::get<int>(*value));
        } else if (value) {
            const std::string& text = std::get<std::string>(*value);
            // A blob keeps every byte, embedded NULs included; empty stays non-NULL.
            sqlite3_bind_blob64(stmt, 3, text.data(), text.size(), SQLITE_STATIC);
        }
        if (!db.run(stmt)) return fail();
    }
    if (!db.exec("COMMIT")) return fail();
    table_.markFlushed();
    return true;
}

}  // namespace bc
