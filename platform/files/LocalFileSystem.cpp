/*
 * Reads, replaces, deletes and looks up files through POSIX calls, with std::filesystem for
 * building paths and creating folders. Reads, writes and deletions that fail go through one
 * helper, which stores the reason and logs it; those that succeed clear that reason, while the
 * const lookups leave it alone. A write goes to a temporary file first and is renamed over the
 * target only after its bytes are synced.
 */
#include "platform/files/LocalFileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/core/Log.h"

namespace bc {

namespace {

namespace fs = std::filesystem;

std::string envValue(const char* name) {
    // An unset variable gives a null pointer, so unset and empty look the same to callers.
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string homeFolder() {
    std::string home = envValue("HOME");
    if (!home.empty()) return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // The call also returns 0 when the user has no entry, leaving found null. pw_dir points into
    // buffer, so it is copied into the returned string before buffer goes.
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return "";
}

// Writes all of `bytes`, riding over short writes and signals.
bool writeFully(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After a short write, go on from the first unwritten byte: if 4 of 10 bytes went out, 6
        // remain from offset 4.
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LocalFileSystem::LocalFileSystem(std::string assetsPath, std::string persistentDataPath)
    : assetsPath_(std::move(assetsPath)),
      dataPath_(persistentDataPath.empty() ? defaultPersistentDataPath()
                                           : std::move(persistentDataPath)) {
    std::error_code ec;
    fs::create_directories(dataPath_, ec);
    // A failure is only logged and the object still gets built. When ec is clear but the path is
    // no folder, ENOTDIR serves as the reason.
    if (ec || !fs::is_directory(dataPath_, ec)) {
        logError("files: cannot create the persistent-data folder " + dataPath_ + ": " +
                 (ec ? ec.message() : std::strerror(ENOTDIR)));
    }
}

std::string LocalFileSystem::defaultPersistentDataPath() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    std::string xdg = envValue("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return (fs::path(xdg) / "bailacaras").string();
    std::string home = homeFolder();
    if (!home.empty()) return (fs::path(home) / ".local/share/bailacaras").string();
    logWarning("files: no home folder; keeping data in ./bailacaras-data");
    return "bailacaras-data";
}

// Always returns false, so bool callers can return it directly. The error is a parameter because a
// close or unlink in between may change errno.
bool LocalFileSystem::fail(const std::string& what, const std::string& path, int error) {
    lastError_ = std::strerror(error);
    logError("files: cannot " + what + " " + path + ": " + lastError_);
    return false;
}

std::optional<std::vector<std::uint8_t>> LocalFileSystem::readAll(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("read", path, errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        // Opening a folder read-only succeeds, so it has to be turned away here.
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            fail("read", path, EISDIR);
            return std::nullopt;
        }
        // The size is only a hint for the reservation. The loop below reads until end of file, so
        // a file that grows or reports size 0 is still read whole.
        if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            fail("read", path, error);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    lastError_.clear();
    return bytes;
}

bool LocalFileSystem::writeAll(const std::string& path, std::span<const std::uint8_t> bytes) {
    fs::path target(path);
    // A path ending in a slash, such as "a/", has no file name; neither has an empty one.
    if (!target.has_filename()) return fail("write", path, EISDIR);
    fs::path folder = target.parent_path();
    // A bare name such as "x.txt" has an empty parent, which could not be opened for the sync
    // below.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("write", path, ec.value());

    // A unique name beside the target, so the final rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name already taken, perhaps left by a dead process with the same id. Each
    // retry takes the next counter value; any other error ends the write at once.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = (folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                          "-" + std::to_string(counter++)))
                   .string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail("write", path, errno);
    }
    if (fd < 0) return fail("write", path, EEXIST);

    // Removes the temporary file and leaves the target as it was. The caller's errno is passed by
    // value before close and unlink can overwrite it.
    auto abandon = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail("write", path, error);
    };
    if (!writeFully(fd, bytes.data(), bytes.size())) return abandon(errno);
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0) return abandon(errno);
    int closed = ::close(fd);
    // Marks the descriptor as closed even if close failed, so that abandon does not close it
    // twice.
    fd = -1;
    if (closed != 0) return abandon(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(errno);

    // The rename itself reaches the disk with the folder's entry.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a failed folder sync is only a warning and the write
    // still counts as done.
    if (dir >= 0) {
        if (::fsync(dir) != 0) {
            logWarning("files: wrote " + path +
                       " but could not sync its folder: " + std::strerror(errno));
        }
        ::close(dir);
    }
    lastError_.clear();
    return true;
}

bool LocalFileSystem::remove(const std::string& path) {
    // ENOTDIR means a parent in the path is a plain file, so nothing can exist below it; that
    // counts as already gone.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
        return fail("delete", path, errno);
    }
    lastError_.clear();
    return true;
}

bool LocalFileSystem::exists(const std::string& path) const {
    struct stat st {};
    // stat follows symlinks, so a link whose target is missing does not exist here.
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<FileSystem::Resolved> LocalFileSystem::resolve(const std::string& path) const {
    // With a null buffer realpath allocates the result, which is copied into resolved and then
    // freed here.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    Resolved resolved{real, false};
    std::free(real);
    struct stat st {};
    resolved.regularFile = ::stat(resolved.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return resolved;
}

}  // namespace bc
