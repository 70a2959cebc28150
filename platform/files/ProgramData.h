#pragma once
// Where the program's own read-only data is: the folder that holds assets/ and
// servers/adserver/data/, laid out as in the source tree. An installed program
// finds it beside itself (<prefix>/bin/bailacaras reads <prefix>/share/bailacaras),
// so it runs from any folder; a binary left in its build tree finds the source
// tree it was built from.

#include <filesystem>
#include <string>

namespace bc {

// The folder for this process, found once from /proc/self/exe.
const std::string& programDataFolder();
// Its assets/ folder: the app's pictures and music.
std::string programAssetsFolder();

// The folder for the binary at `binary`: `fromBinary` taken from the binary's
// own folder when that is a folder, else `sourceTree`.
std::string programDataFolderFor(const std::filesystem::path& binary,
                                 const std::filesystem::path& fromBinary,
                                 const std::string& sourceTree);

}  // namespace bc
