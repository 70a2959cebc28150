/*
 * Puts files into a folder without replacing what is already there, by copying, moving or creating
 * an empty temporary file. Copy and move make the folder, then walk the same numbered names and
 * let the kernel refuse a taken one, so there is no gap between checking a name and claiming it.
 * Failures come back as text in the result, with the path left empty.
 */
#include "platform/media/UniqueFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace bc {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNames = 10000;

// The first name is bare and numbering starts at 2: clip.mp4, clip-2.mp4, up to clip-10000.mp4,
// where the loops give up.
fs::path numberedName(const std::string& stem, const std::string& ext, int n) {
    return n == 1 ? fs::path(stem + ext) : fs::path(stem + "-" + std::to_string(n) + ext);
}

FileResult failure(std::string text) {
    return FileResult{{}, std::move(text)};
}

// Copies what is left of `in` to `out`; an error's text, or empty.
std::string copyBytes(int in, int out) {
    std::vector<char> buffer(1 << 18);
    for (;;) {
        ssize_t got = read(in, buffer.data(), buffer.size());
        if (got == 0) return {};
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        // write() may take only part of the buffer: with 262144 bytes read and 100000 written, the
        // next round starts at offset 100000 and offers the remaining 162144.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return std::strerror(errno);
            }
            done += put;
        }
    }
}

FileResult makeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return failure("cannot make folder " + folder.string() + ": " + ec.message());
    if (!fs::is_directory(folder, ec)) return failure(folder.string() + " is not a folder");
    return {};
}

}  // namespace

// The source is opened and checked before the folder is made, so an unreadable source leaves no
// new folder behind. Each later return has to close `in`.
FileResult copyToUniqueName(const fs::path& source, const fs::path& folder) {
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return failure("cannot read " + source.string() + ": " + std::strerror(errno));
    struct stat info {};
    // open() with O_RDONLY also succeeds on a directory, so the type is checked on the descriptor
    // itself.
    if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(in);
        return failure(source.string() + " is not a file");
    }
    if (FileResult made = makeFolder(folder); !made) {
        close(in);
        return made;
    }
    const std::string stem = source.stem().string();
    const std::string ext = source.extension().string();
    for (int n = 1; n <= kMaxNames; ++n) {
        fs::path target = folder / numberedName(stem, ext, n);
        // O_EXCL makes open() fail with EEXIST when the name exists, which is the signal to try
        // the next number.
        int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (out < 0 && errno == EEXIST) continue;
        if (out < 0) {
            std::string why = std::strerror(errno);
            close(in);
            return failure("cannot create " + target.string() + ": " + why);
        }
        // From here the target is ours: a copy that fails removes it.
        std::string why = copyBytes(in, out);
        // close() can report a write error that came late, so it counts as a failed copy; an
        // earlier error from copyBytes keeps precedence.
        if (close(out) != 0 && why.empty()) why = std::strerror(errno);
        close(in);
        if (why.empty()) return {target, {}};
        unlink(target.c_str());
        return failure("cannot copy " + source.string() + " to " + target.string() + ": " + why);
    }
    close(in);
    return failure("no free name for " + stem + ext + " in " + folder.string());
}

FileResult moveToUniqueName(const fs::path& from, const fs::path& folder, const std::string& stem,
                            const std::string& ext) {
    if (FileResult made = makeFolder(folder); !made) return made;
    for (int n = 1; n <= kMaxNames; ++n) {
        fs::path target = folder / numberedName(stem, ext, n);
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return {target, {}};
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without no-replace renames: a hard link is just as
            // exclusive, then the old name goes.
            if (link(from.c_str(), target.c_str()) == 0) {
                unlink(from.c_str());
                return {target, {}};
            }
        }
        // errno here comes from renameat2, or from link() when the fallback ran; either way EEXIST
        // means the name is taken. Other errors, such as EXDEV across file systems, end the
        // search.
        if (errno == EEXIST) continue;
        return failure("cannot move " + from.string() + " to " + target.string() + ": " +
                       std::strerror(errno));
    }
    return failure("no free name for " + stem + ext + " in " + folder.string());
}

FileResult createTemporaryFile(const fs::path& folder, const std::string& stem,
                               const std::string& ext) {
    if (FileResult made = makeFolder(folder); !made) return made;
    std::string pattern = (folder / (stem + "-XXXXXX" + ext)).string();
    // mkstemps writes the chosen letters into its argument, so it needs a writable,
    // null-terminated copy. The suffix length tells it where the X's end: 4 for ".mp4".
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemps(name.data(), static_cast<int>(ext.size()));
    if (fd < 0)
        return failure("cannot create a file in " + folder.string() + ": " + std::strerror(errno));
    close(fd);
    return {fs::path(name.data()), {}};
}

}  // namespace bc
