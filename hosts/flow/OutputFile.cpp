/*
 * Writes bytes to a file below a root folder and returns an empty string on success, otherwise the
 * reason as text. The relative path is vetted first, then its folders are made or inspected from
 * the root down, and the file is opened last. A failure partway leaves the folders already made,
 * and possibly a partly written file.
 */
#include "hosts/flow/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace bc {

namespace fs = std::filesystem;

std::string writeOutputFile(const std::string& root, const std::string& relative,
                            std::span<const std::uint8_t> bytes) {
    // Folding the dots first lets "a/../b.txt" through as "b.txt", while "a/../../b" becomes
    // "../b" and is refused by its first part.
    const fs::path target = fs::path(relative).lexically_normal();
    if (target.empty() || target.is_absolute() || *target.begin() == "..")
        return relative + " is not inside " + root;
    // Each folder on the way is made or checked, never followed when it is a link.
    fs::path folder = root;
    for (auto part = target.begin(); std::next(part) != target.end(); ++part) {
        folder /= *part;
        struct stat st {};
        if (lstat(folder.c_str(), &st) != 0) {
            if (errno != ENOENT) return "cannot look at " + folder.string() + ": " + std::strerror(errno);
            if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
                return "cannot make " + folder.string() + ": " + std::strerror(errno);
            // Fills st for the checks below, also when EEXIST means something else made the entry
            // meanwhile.
            if (lstat(folder.c_str(), &st) != 0)
                return "cannot look at " + folder.string() + ": " + std::strerror(errno);
        }
        if (S_ISLNK(st.st_mode)) return folder.string() + " is a symbolic link; not followed";
        if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
    }
    const fs::path path = fs::path(root) / target;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ELOOP) return path.string() + " is a symbolic link; not followed";
        return "cannot write " + path.string() + ": " + std::strerror(errno);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A short write is resumed: 4 of 10 bytes taken leaves 6 to write from offset 4.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is copied before close, which may change errno.
            const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            return "cannot write " + path.string() + ": " + why;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) return "cannot write " + path.string() + ": " + std::strerror(errno);
    return {};
}

}  // namespace bc
