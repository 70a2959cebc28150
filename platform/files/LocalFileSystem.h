#pragma once
// The file system of the machine. The persistent-data folder is the one given,
// or by default $XDG_DATA_HOME/bailacaras, else ~/.local/share/bailacaras; it
// is created when missing. The assets folder is the host's.

#include <string>

#include "platform/files/FileSystem.h"

namespace bc {

class LocalFileSystem final : public FileSystem {
  public:
    // An empty `persistentDataPath` means the default folder.
    explicit LocalFileSystem(std::string assetsPath, std::string persistentDataPath = "");

    // The default persistent-data folder for the current environment.
    static std::string defaultPersistentDataPath();

    std::string persistentDataPath() const override { return dataPath_; }
    std::string assetsPath() const override { return assetsPath_; }
    std::optional<std::vector<std::uint8_t>> readAll(const std::string& path) override;
    bool writeAll(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool remove(const std::string& path) override;
    bool exists(const std::string& path) const override;
    std::optional<Resolved> resolve(const std::string& path) const override;
    std::string lastError() const override { return lastError_; }

  private:
    bool fail(const std::string& what, const std::string& path, int error);

    std::string assetsPath_;
    std::string dataPath_;
    std::string lastError_;
};

}  // namespace bc
