#pragma once
// The desktop program's command line and settings: the build settings from, in
// rising precedence, the settings file, the environment and the settings
// flags, then the window's own flags:
//
//   --size WxH (or --size=WxH)   the window's starting size, 540x960 by default
//   --help, -h                   the usage text
//
// Every mistake is collected with its source; the caller prints them and exits 2.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"

namespace bc {

struct DesktopArgs {
    Settings settings;
    int width = 540;  // portrait, as the phone holds it
    int height = 960;
    bool help = false;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

using DesktopEnvironment = std::function<std::optional<std::string>(const std::string& name)>;

// $XDG_CONFIG_HOME/bailacaras/settings.conf, $XDG_CONFIG_HOME defaulting to
// $HOME/.config; empty when neither variable is set.
std::string desktopSettingsFile(const DesktopEnvironment& env);

// `args` is the command line after the program name. `settingsFile` is read
// only when it names a file that exists; empty `env` reads the process's.
DesktopArgs parseDesktopArgs(const std::vector<std::string>& args, const std::string& settingsFile,
                             const DesktopEnvironment& env = {});

// "540x960" into its two sides, each 1 to 16384; nullopt for anything else.
std::optional<std::pair<int, int>> parseWindowSize(const std::string& text);

const char* desktopUsage();

}  // namespace bc
