#pragma once
// Where the desktop keeps the user's videos: $XDG_VIDEOS_DIR, else XDG_VIDEOS_DIR
// of $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else ~/Videos.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace bc {

// Reads one environment variable; nullopt when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvironmentLookup processEnvironment();

// Empty when neither the variables, the file nor $HOME say anything usable.
std::filesystem::path userVideosFolder(const EnvironmentLookup& env = processEnvironment());

// The value of `key` in the text of a user-dirs.dirs file (lines KEY="$HOME/dir"
// or KEY="/abs/dir"), with $HOME replaced by `home`; nullopt when absent or not
// in one of those two forms.
std::optional<std::filesystem::path> userDirFromConfig(const std::string& text,
                                                       const std::string& key,
                                                       const std::filesystem::path& home);

}  // namespace bc
