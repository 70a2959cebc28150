#pragma once
// Whole-file access to the persistent-data and packaged-assets folders (and any
// other path the app was handed). Failures are logged with the path and the
// OS reason and returned; `lastError()` gives that reason to a caller that
// reports it itself. Main thread only.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bc {

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // The folder for files that live across launches; it exists.
    virtual std::string persistentDataPath() const = 0;
    // The folder of the packaged assets.
    virtual std::string assetsPath() const = 0;

    // The whole file, or nullopt (logged) when it cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> readAll(const std::string& path) = 0;
    // Replaces the file in one step: readers see the old bytes or all the new
    // ones, never a part, even if the process dies midway. Creates missing folders.
    virtual bool writeAll(const std::string& path, std::span<const std::uint8_t> bytes) = 0;
    // Deletes a file. A file that is not there is no error: true, nothing logged.
    virtual bool remove(const std::string& path) = 0;
    virtual bool exists(const std::string& path) const = 0;

    // What `path` names once every symlink, "." and ".." in it is resolved.
    struct Resolved {
        std::string path;  // absolute
        bool regularFile = false;
    };
    // Nullopt when nothing is there.
    virtual std::optional<Resolved> resolve(const std::string& path) const = 0;

    // The reason of the last failed call ("No such file or directory"); empty
    // after a call that succeeded.
    virtual std::string lastError() const = 0;
};

}  // namespace bc
