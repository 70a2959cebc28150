#pragma once
// Files that never replace another: each call picks the first free name among
// stem.ext, stem-2.ext, stem-3.ext ... and claims it atomically, so a file that
// appears meanwhile (someone else's) is skipped, never overwritten.

#include <filesystem>
#include <string>

namespace bc {

struct FileResult {
    std::filesystem::path path;  // set on success
    std::string error;           // set on failure
    explicit operator bool() const { return error.empty(); }
};

// Copies `source` into `folder` (made when missing) under `source`'s own name,
// or a numbered one when taken. A copy that fails half-way is removed.
FileResult copyToUniqueName(const std::filesystem::path& source,
                            const std::filesystem::path& folder);

// Moves `from` to folder/stem.ext or a numbered name; `from` must be on the same
// file system (a rename). `ext` includes its dot.
FileResult moveToUniqueName(const std::filesystem::path& from, const std::filesystem::path& folder,
                            const std::string& stem, const std::string& ext);

// Creates a new empty file folder/stem-XXXXXX.ext (random letters) that nobody else
// has, making the folder when missing.
FileResult createTemporaryFile(const std::filesystem::path& folder, const std::string& stem,
                               const std::string& ext);

}  // namespace bc
