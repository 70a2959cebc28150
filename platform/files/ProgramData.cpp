#include "platform/files/ProgramData.h"

#include <system_error>

// Both come from the build (cmake/Packaging.cmake lays out the installed tree).
#ifndef BC_DATA_FROM_BINARY
#define BC_DATA_FROM_BINARY "../share/bailacaras"
#endif
#ifndef BC_SOURCE_DIR
#define BC_SOURCE_DIR "."
#endif

namespace bc {

namespace fs = std::filesystem;

std::string programDataFolderFor(const fs::path& binary, const fs::path& fromBinary,
                                 const std::string& sourceTree) {
    std::error_code ec;
    if (!binary.empty()) {
        const fs::path installed = (binary.parent_path() / fromBinary).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return sourceTree;
}

const std::string& programDataFolder() {
    static const std::string folder = [] {
        std::error_code ec;
        // The link names the binary itself, whatever link or folder started it.
        const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
        return programDataFolderFor(ec ? fs::path() : binary, BC_DATA_FROM_BINARY, BC_SOURCE_DIR);
    }();
    return folder;
}

std::string programAssetsFolder() {
    return programDataFolder() + "/assets";
}

}  // namespace bc
