/*
 * Keeps files in one sorted map whose keys are normalised paths, so different spellings of a path
 * reach the same entry. Folders are not stored: one exists when some key lies below it, or when it
 * is one of the two roots. Reads, writes and deletions use that test to tell a folder from a
 * missing file and choose the error reason.
 */
#include "platform/files/MemoryFileSystem.h"

#include <filesystem>
#include <utility>

#include "platform/core/Log.h"

namespace bc {

MemoryFileSystem::MemoryFileSystem(std::string persistentDataPath, std::string assetsPath)
    : dataPath_(std::move(persistentDataPath)), assetsPath_(std::move(assetsPath)) {}

// Works on the text alone: "/a/./b/../c/" becomes "/a/c". A lone "/" keeps its slash.
std::string MemoryFileSystem::normal(const std::string& path) {
    std::string n = std::filesystem::path(path).lexically_normal().string();
    while (n.size() > 1 && n.back() == '/') n.pop_back();
    return n;
}

bool MemoryFileSystem::fail(const std::string& what, const std::string& path, const char* reason) {
    lastError_ = reason;
    logError("files: cannot " + what + " " + path + ": " + lastError_);
    return false;
}

std::optional<std::vector<std::uint8_t>> MemoryFileSystem::readAll(const std::string& path) {
    auto it = files_.find(normal(path));
    if (it == files_.end()) {
        fail("read", path, exists(path) ? "Is a directory" : "No such file or directory");
        return std::nullopt;
    }
    lastError_.clear();
    return it->second;
}

bool MemoryFileSystem::writeAll(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (writesFail_) return fail("write", path, "No space left on device");
    std::string key = normal(path);
    // A name that exists without being a file is a folder, and cannot be overwritten.
    if (files_.count(key) == 0 && exists(key)) return fail("write", path, "Is a directory");
    // No parent may be a file. For "/a/b/c.txt" this checks "/a/b" and "/a", then stops at "/",
    // which has no relative part.
    for (auto p = std::filesystem::path(key).parent_path(); p.has_relative_path();
         p = p.parent_path()) {
        if (files_.count(p.string())) return fail("write", path, "Not a directory");
    }
    files_[key].assign(bytes.begin(), bytes.end());
    // Refused writes returned earlier, so the count covers successful ones only.
    ++writes_;
    lastError_.clear();
    return true;
}

bool MemoryFileSystem::remove(const std::string& path) {
    auto it = files_.find(normal(path));
    // The switch affects only files that are there; deleting a missing one still succeeds.
    if (it != files_.end() && removesFail_) return fail("delete", path, "Permission denied");
    if (it == files_.end() && exists(path)) return fail("delete", path, "Is a directory");
    if (it != files_.end()) files_.erase(it);
    lastError_.clear();
    return true;
}

bool MemoryFileSystem::exists(const std::string& path) const {
    std::string key = normal(path);
    if (files_.count(key) || key == normal(dataPath_) || key == normal(assetsPath_)) return true;
    std::string prefix = key == "/" ? key : key + "/";
    // Keys are sorted, so if any starts with the prefix, the first key not below it does. The
    // slash in the prefix keeps "/ab/y" from making "/a" a folder.
    auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

std::optional<FileSystem::Resolved> MemoryFileSystem::resolve(const std::string& path) const {
    // No symlinks here; a relative path is taken from the root.
    if (path.empty()) return std::nullopt;
    std::string key = normal(path.front() != '/' ? "/" + path : path);
    if (!exists(key)) return std::nullopt;
    return Resolved{key, files_.count(key) != 0};
}

void MemoryFileSystem::put(const std::string& path, std::string_view bytes) {
    // Skips the folder checks and the write-failure switch, so a test can set up files while
    // writes are failing.
    files_[normal(path)].assign(bytes.begin(), bytes.end());
}

std::optional<std::string> MemoryFileSystem::text(const std::string& path) const {
    auto it = files_.find(normal(path));
    if (it == files_.end()) return std::nullopt;
    return std::string(it->second.begin(), it->second.end());
}

}  // namespace bc
