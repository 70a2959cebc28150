#pragma once
// The fake file system: files are byte vectors in a map keyed by the normalised
// path, with the same results and log lines as the real one, and switches that
// make writes or deletions fail.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FileSystem.h"

namespace bc {

class MemoryFileSystem final : public FileSystem {
  public:
    explicit MemoryFileSystem(std::string persistentDataPath = "/memory/data",
                              std::string assetsPath = "/memory/assets");

    std::string persistentDataPath() const override { return dataPath_; }
    std::string assetsPath() const override { return assetsPath_; }
    std::optional<std::vector<std::uint8_t>> readAll(const std::string& path) override;
    bool writeAll(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool remove(const std::string& path) override;
    // True for a file, and for a folder that holds one or is one of the two roots.
    bool exists(const std::string& path) const override;
    std::optional<Resolved> resolve(const std::string& path) const override;
    std::string lastError() const override { return lastError_; }

    // Puts a file in place without counting it as a write.
    void put(const std::string& path, std::string_view bytes);
    // The file's bytes as text, or nullopt when there is none.
    std::optional<std::string> text(const std::string& path) const;
    const std::map<std::string, std::vector<std::uint8_t>>& files() const { return files_; }
    int writeCount() const { return writes_; }
    // While set, writes fail as on a full disk / deletions as without permission.
    void setWritesFail(bool fail) { writesFail_ = fail; }
    void setRemovesFail(bool fail) { removesFail_ = fail; }

  private:
    static std::string normal(const std::string& path);
    bool fail(const std::string& what, const std::string& path, const char* reason);

    std::string dataPath_;
    std::string assetsPath_;
    std::map<std::string, std::vector<std::uint8_t>> files_;
    std::string lastError_;
    int writes_ = 0;
    bool writesFail_ = false;
    bool removesFail_ = false;
};

}  // namespace bc
