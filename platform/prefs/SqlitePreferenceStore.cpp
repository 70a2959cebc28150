#include "platform/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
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

// Something other than a file (a folder, a device) where the database should be.
bool existsButIsNoFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Only these say the file itself is bad. Anything else (an I/O error, a full
// disk, no permission, a lock) says nothing about its content.
bool provesDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What a writer killed mid-write leaves behind: a hot journal to roll back or a
// WAL to recover. A read-only connection may not do either; a read-write one
// does it as it opens.
bool needsAWriter(int code) {
    return code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY ||
           code == SQLITE_READONLY_CANTINIT || code == SQLITE_READONLY_CANTLOCK ||
           code == SQLITE_BUSY_RECOVERY;
}

// A path as the file part of an SQLite URI.
std::string uriPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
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

    std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    int code() const { return handle ? sqlite3_extended_errcode(handle) : SQLITE_NOMEM; }
    // The OS reason behind the last error, when there is one.
    std::string systemError() const {
        int error = handle ? sqlite3_system_errno(handle) : 0;
        return error ? std::string(" (") + std::strerror(error) + ")" : "";
    }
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

bool SqlitePreferenceStore::openConnection(Database& db, const std::string& name, int flags) {
    if (sqlite3_open_v2(name.c_str(), &db.handle, flags, nullptr) != SQLITE_OK) return false;
    sqlite3_extended_result_codes(db.handle, 1);
    // Another instance of the app may be flushing the same file.
    sqlite3_busy_timeout(db.handle, 2000);
    return true;
}

// Ours (marked and versioned) or fresh (nothing in it yet); anything else is unusable.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::checkSchema(Database& db, bool& fresh) {
    sqlite3_int64 appId = 0, version = 0, objects = 0;
    if (!db.queryOne("PRAGMA application_id", nullptr, &appId) ||
        !db.queryOne("PRAGMA user_version", nullptr, &version) ||
        !db.queryOne("SELECT count(*) FROM sqlite_schema", nullptr, &objects)) {
        return failed(db, "");
    }
    fresh = objects == 0 && appId == 0 && version == 0;
    if (!fresh && (appId != kApplicationId || version != kSchemaVersion)) {
        return damaged("not a preference store (application_id " + std::to_string(appId) +
                       ", user_version " + std::to_string(version) + ")");
    }
    return OpenResult::Opened;
}

// Judged on a read-only connection: a read-write one would checkpoint or drop
// the journal on close, changing a bad file before it is kept aside.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::checkFile(Database& db, bool& fresh) {
    std::string check;
    if (!db.queryOne("PRAGMA quick_check", &check, nullptr)) return failed(db, "");
    if (check != "ok") return damaged("quick_check: " + check);
    return checkSchema(db, fresh);
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::damaged(const std::string& why) {
    if (!quiet_) logError("preferences: " + path_ + " is unusable: " + why);
    return OpenResult::Damaged;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::failed(const Database& db,
                                                                const std::string& what) {
    if (provesDamage(db.code())) return damaged(what + db.error());
    if (!quiet_)
        logError("preferences: cannot open " + path_ + ": " + what + db.error() + db.systemError());
    return OpenResult::Unavailable;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) : path_(std::move(path)) {
    OpenResult result = open();
    if (result == OpenResult::Damaged) {
        // Proven bad: keep it for inspection and start afresh.
        db_.reset();
        if (moveAside()) result = open();
    }
    if (result == OpenResult::Opened) return;
    db_.reset();
    // The file is left as it is; when its values can still be read they serve
    // this launch, so a full disk or a read-only folder loses nothing.
    if (result == OpenResult::Unavailable && pathExists(path_) && readSnapshot()) {
        unsaved_ = path_ + " cannot be written this launch";
        logWarning("preferences: read " + path_ +
                   " without writing; running from memory, changes will not be saved");
        return;
    }
    unsaved_ = "no usable database at " + path_;
    logError("preferences: no usable database at " + path_ +
             "; running in memory only, nothing will be saved");
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::open() {
    bool fresh = true;
    if (existsButIsNoFile(path_)) return damaged("not a regular file");
    bool checkWhenWritable = false;
    if (pathExists(path_)) {
        Database probe;
        if (!openConnection(probe, path_, SQLITE_OPEN_READONLY)) return failed(probe, "");
        const bool wasQuiet = quiet_;
        quiet_ = true;
        OpenResult r = checkFile(probe, fresh);
        quiet_ = wasQuiet;
        if (r == OpenResult::Unavailable && needsAWriter(probe.code())) {
            checkWhenWritable = true;  // the read-write connection rolls back, then checks
        } else if (r != OpenResult::Opened) {
            return checkFile(probe, fresh);  // again, saying why
        }
    }

    auto db = std::make_unique<Database>();
    if (!openConnection(*db, path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return failed(*db, "");
    if (checkWhenWritable) {
        if (OpenResult r = checkFile(*db, fresh); r != OpenResult::Opened) return r;
    } else if (OpenResult r = checkSchema(*db, fresh); r != OpenResult::Opened) {
        return r;
    }

    std::string mode;
    if (!db->queryOne("PRAGMA journal_mode=WAL", &mode, nullptr)) return failed(*db, "");
    if (mode != "wal") {
        logWarning("preferences: " + path_ + " uses journal mode " + mode + " instead of wal");
    }
    if (!db->exec("PRAGMA synchronous=FULL")) return failed(*db, "");

    if (fresh) {
        std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                             ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                             ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT";
        if (!db->exec(create.c_str())) {
            OpenResult r = failed(*db, "cannot create the table: ");
            db->exec("ROLLBACK");
            return r;
        }
    }

    if (!db->prepare("INSERT INTO entries(key, int_value, text_value) VALUES(?1, ?2, ?3)"
                     " ON CONFLICT(key) DO UPDATE SET"
                     " int_value = excluded.int_value, text_value = excluded.text_value",
                     &db->upsert) ||
        !db->prepare("DELETE FROM entries WHERE key = ?1", &db->erase) ||
        !db->prepare("DELETE FROM entries", &db->clear)) {
        // A table of the wrong layout in a file marked as ours is damage too.
        if ((db->code() & 0xff) == SQLITE_ERROR)
            return damaged("wrong table layout: " + db->error());
        return failed(*db, "");
    }

    PreferenceTable loaded;
    if (OpenResult r = loadEntries(*db, loaded); r != OpenResult::Opened) return r;
    if (sqlite3_db_readonly(db->handle, "main") == 1) {
        logWarning("preferences: " + path_ + " is read-only; changes will not be saved");
    }
    table_ = std::move(loaded);
    db_ = std::move(db);
    return OpenResult::Opened;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::loadEntries(Database& db,
                                                                     PreferenceTable& loaded) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db.handle, "SELECT key, int_value, text_value FROM entries", -1, &select,
                           nullptr) != SQLITE_OK) {
        return failed(db, "reading entries: ");
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(select, 1);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                logWarning("preferences: entry \"" + key + "\" is out of range; ignored");
                continue;
            }
            loaded.load(std::move(key), static_cast<int>(v));
        } else if (sqlite3_column_type(select, 2) != SQLITE_NULL) {
            auto* p = static_cast<const char*>(sqlite3_column_blob(select, 2));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(select, 2));
            loaded.load(std::move(key), std::string(p ? p : "", p ? n : 0));
        } else {
            logWarning("preferences: entry \"" + key + "\" has no value; ignored");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failed(db, "reading entries: ");
    return OpenResult::Opened;
}

bool SqlitePreferenceStore::readSnapshot() {
    // A plain read-only open reads the journal too; where not even the WAL
    // index can be made (a read-only folder without one), an immutable open
    // reads the main file with no locks and no index.
    // Their failures were told already, by the open that came first.
    quiet_ = true;
    for (const char* how : {"?mode=ro", "?immutable=1"}) {
        Database db;
        if (!openConnection(db, "file:" + uriPath(path_) + how,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) {
            continue;
        }
        bool fresh = true;
        PreferenceTable loaded;
        if (checkFile(db, fresh) != OpenResult::Opened) continue;
        if (!fresh && loadEntries(db, loaded) != OpenResult::Opened) continue;
        table_ = std::move(loaded);
        quiet_ = false;
        return true;
    }
    quiet_ = false;
    return false;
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

bool SqlitePreferenceStore::flush() {
    const PreferenceTable::Changes& changes = table_.changes();
    if (changes.empty()) return true;
    if (!db_) {
        logError("preferences: changes not saved: " + unsaved_);
        return false;
    }
    Database& db = *db_;
    auto fail = [&]() {
        logError("preferences: flush to " + path_ + " failed: " + db.error());
        if (!sqlite3_get_autocommit(db.handle)) db.exec("ROLLBACK");
        return false;
    };

    if (!db.exec("BEGIN IMMEDIATE")) return fail();
    if (changes.clearAll && !db.run(db.clear)) return fail();
    for (const auto& [key, value] : changes.entries) {
        sqlite3_stmt* stmt = value ? db.upsert : db.erase;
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
