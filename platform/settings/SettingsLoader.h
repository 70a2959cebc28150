#pragma once
// Builds the settings from, in rising precedence: the defaults, a settings file
// of "key = value" lines, environment variables (BAILACARAS_AD_SERVER_BASE_URL)
// and command-line flags (--ad-server-base-url=VALUE or --set key=value).
//
// The file: one setting a line, '#' starts a comment line, blank lines are
// skipped, spaces around key and value are dropped (a value runs to the end
// of its line, so a '#' inside an address stays). Every mistake is returned as
// an error naming its source ("settings.conf:3: unknown key \"foo\""); the
// lines and variables that are right still apply. The file must be a regular
// file of at most kMaxSettingsFileBytes; anything else is refused unread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/Settings.h"

namespace bc {

// A settings file is a dozen lines; far more is not one.
inline constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

struct SettingsSources {
    std::string file;  // empty: no settings file
    // Looks up an environment variable; empty: the process's environment.
    std::function<std::optional<std::string>(const std::string& name)> env;
    std::vector<std::string> args;  // the command line after the program name
};

struct LoadedSettings {
    Settings settings;
    std::vector<std::string> errors;
    // The arguments that are not settings flags, in their order, for the host.
    std::vector<std::string> otherArgs;
    bool ok() const { return errors.empty(); }
};

LoadedSettings loadSettings(const SettingsSources& sources);

// The steps of loadSettings, each adding its errors to `errors`.
void applySettingsText(Settings& settings, std::string_view text, std::string_view sourceName,
                       std::vector<std::string>& errors);
void applySettingsFile(Settings& settings, const std::string& path,
                       std::vector<std::string>& errors);
void applySettingsEnvironment(
    Settings& settings, const std::function<std::optional<std::string>(const std::string&)>& env,
    std::vector<std::string>& errors);
// Returns the arguments that are not settings flags.
std::vector<std::string> applySettingsFlags(Settings& settings,
                                            const std::vector<std::string>& args,
                                            std::vector<std::string>& errors);

// "BAILACARAS_AD_SERVER_BASE_URL" and "--ad-server-base-url" for "ad_server_base_url".
std::string settingEnvironmentName(std::string_view key);
std::string settingFlagName(std::string_view key);

}  // namespace bc
