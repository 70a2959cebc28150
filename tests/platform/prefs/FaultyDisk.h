#pragma once
// A file-system fake for SQLite: while a ScopedFaultyDisk lives, every database
// opened with the default VFS goes through a shim over the real one that fails
// as a full disk, a read-only folder or a failing disk does, with the result
// codes SQLite's own Unix layer gives in those cases.

#include <sqlite3.h>
#include <sys/stat.h>

#include <stdexcept>

namespace bc::test {

enum class DiskFault {
    Full,      // writes and the growth of a WAL index fail: "database or disk is full"
    ReadOnly,  // nothing can be created or written; files open read-only
    Failing,   // every read fails: "disk I/O error"
};

class ScopedFaultyDisk {
  public:
    explicit ScopedFaultyDisk(DiskFault fault) {
        real() = sqlite3_vfs_find(nullptr);
        if (real() == nullptr) throw std::runtime_error("no default SQLite VFS");
        fault_() = fault;
        shim_ = *real();
        shim_.zName = "bc-faulty-disk";
        shim_.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
        shim_.xOpen = open;
        shim_.xDelete = remove;
        shim_.xAccess = access;
        if (sqlite3_vfs_register(&shim_, 1) != SQLITE_OK)
            throw std::runtime_error("cannot register the faulty disk");
    }
    ~ScopedFaultyDisk() { sqlite3_vfs_unregister(&shim_); }
    ScopedFaultyDisk(const ScopedFaultyDisk&) = delete;
    ScopedFaultyDisk& operator=(const ScopedFaultyDisk&) = delete;

  private:
    // The real VFS's file lives right after ours, in the space SQLite gives.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static_assert(sizeof(File) % 8 == 0, "the real file that follows stays aligned");

    static sqlite3_vfs*& real() {
        static sqlite3_vfs* vfs = nullptr;
        return vfs;
    }
    static DiskFault& fault_() {
        static DiskFault fault = DiskFault::Full;
        return fault;
    }
    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* shim = reinterpret_cast<File*>(file);
        shim->base.pMethods = nullptr;
        shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
        if (fault_() == DiskFault::ReadOnly) {
            struct stat st {};
            if (name == nullptr || ::stat(name, &st) != 0) return SQLITE_CANTOPEN;
            if (flags & SQLITE_OPEN_READWRITE) {
                flags =
                    (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            }
        }
        int rc = real()->xOpen(real(), name, shim->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        static const sqlite3_io_methods methods = makeMethods();
        shim->base.pMethods = &methods;
        return SQLITE_OK;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        if (fault_() == DiskFault::ReadOnly) return SQLITE_IOERR_DELETE;
        return real()->xDelete(real(), name, syncDir);
    }
    static int access(sqlite3_vfs*, const char* name, int flags, int* result) {
        int rc = real()->xAccess(real(), name, flags, result);
        if (fault_() == DiskFault::ReadOnly && flags == SQLITE_ACCESS_READWRITE) *result = 0;
        return rc;
    }

    static sqlite3_io_methods makeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* f) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xClose(r);
        };
        m.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
            if (fault_() == DiskFault::Failing) return SQLITE_IOERR_READ;
            sqlite3_file* r = inner(f);
            return r->pMethods->xRead(r, out, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
            if (fault_() == DiskFault::Full) return SQLITE_FULL;
            if (fault_() == DiskFault::ReadOnly) return SQLITE_READONLY;
            sqlite3_file* r = inner(f);
            return r->pMethods->xWrite(r, in, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xTruncate(r, size);
        };
        m.xSync = [](sqlite3_file* f, int flags) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xSync(r, flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xFileSize(r, size);
        };
        m.xLock = [](sqlite3_file* f, int level) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xLock(r, level);
        };
        m.xUnlock = [](sqlite3_file* f, int level) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xUnlock(r, level);
        };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xCheckReservedLock(r, out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xFileControl(r, op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xSectorSize(r);
        };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xDeviceCharacteristics(r);
        };
        // The WAL index: on a full disk it cannot grow, in a read-only folder it
        // cannot be made — the codes the Unix layer returns for each.
        m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            if (fault_() == DiskFault::Full) return SQLITE_IOERR_SHMSIZE;
            if (fault_() == DiskFault::ReadOnly) return SQLITE_CANTOPEN;
            sqlite3_file* r = inner(f);
            return r->pMethods->xShmMap(r, region, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xShmLock(r, offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) {
            sqlite3_file* r = inner(f);
            r->pMethods->xShmBarrier(r);
        };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            sqlite3_file* r = inner(f);
            return r->pMethods->xShmUnmap(r, deleteFlag);
        };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            *out = nullptr;  // no memory mapping: every read goes through xRead
            (void)f, (void)at, (void)n;
            return SQLITE_OK;
        };
        m.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
        return m;
    }

    sqlite3_vfs shim_{};
};

}  // namespace bc::test
