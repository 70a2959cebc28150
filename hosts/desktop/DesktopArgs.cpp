/*
 * Combines the settings file, the environment and the command line into one DesktopArgs. The
 * settings loader sees the arguments first, and what it hands back in otherArgs is searched here
 * for help and the window size. Problems are collected rather than ending the parse, so one run
 * can report several, the loader's own coming first.
 */
#include "hosts/desktop/DesktopArgs.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/settings/SettingsLoader.h"

namespace bc {

namespace {

// The size error text below repeats this limit, so the two must change together.
constexpr int kMaxSide = 16384;

// A variable that is set but empty comes back as an empty string, not as nullopt, so callers test
// for both.
std::optional<std::string> processEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::optional<std::string>(v) : std::nullopt;
}

std::optional<int> parseSide(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, which refuses "540px". A minus sign does parse, and the
    // range test below turns it away.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > kMaxSide) return std::nullopt;
    return value;
}

}  // namespace

std::string desktopSettingsFile(const DesktopEnvironment& env) {
    const DesktopEnvironment& lookup = env ? env : DesktopEnvironment(processEnv);
    std::filesystem::path config;
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME, so HOME=/h gives
    // /h/.config/bailacaras/settings.conf.
    if (auto xdg = lookup("XDG_CONFIG_HOME"); xdg && !xdg->empty() && (*xdg)[0] == '/') {
        config = *xdg;
    } else if (auto home = lookup("HOME"); home && !home->empty()) {
        config = std::filesystem::path(*home) / ".config";
    } else {
        // With neither variable usable the path is empty, which parseDesktopArgs() takes as no
        // settings file.
        return {};
    }
    return (config / "bailacaras" / "settings.conf").string();
}

std::optional<std::pair<int, int>> parseWindowSize(const std::string& text) {
    // The split is at the first x, so "540x960x2" leaves "960x2" as the height and is refused, as
    // is "x960" with its empty width.
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = parseSide(std::string_view(text).substr(0, x));
    auto h = parseSide(std::string_view(text).substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

DesktopArgs parseDesktopArgs(const std::vector<std::string>& args, const std::string& settingsFile,
                             const DesktopEnvironment& env) {
    SettingsSources sources;
    std::error_code ec;
    // A file that does not exist is no error. The error_code form keeps a failed lookup from
    // throwing.
    if (!settingsFile.empty() && std::filesystem::exists(settingsFile, ec)) {
        sources.file = settingsFile;
    }
    sources.env = env;
    sources.args = args;
    LoadedSettings loaded = loadSettings(sources);

    DesktopArgs out;
    out.settings = std::move(loaded.settings);
    out.errors = std::move(loaded.errors);
    const std::vector<std::string>& rest = loaded.otherArgs;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--size" || arg.rfind("--size=", 0) == 0) {
            std::string value;
            if (arg == "--size") {
                if (i + 1 == rest.size()) {
                    out.errors.push_back("--size: expected WIDTHxHEIGHT after it, e.g. 540x960");
                    continue;
                }
                // The next argument is taken as the value whatever it looks like, and stepping i
                // keeps it from being read again: "--size --help" reports a bad size and does not
                // set help.
                value = rest[++i];
            } else {
                // 7 is the length of "--size=".
                value = arg.substr(7);
            }
            // A later valid size replaces an earlier one, and a bad one leaves width and height as
            // they were.
            if (auto size = parseWindowSize(value)) {
                out.width = size->first;
                out.height = size->second;
            } else {
                out.errors.push_back("--size " + value +
                                     ": expected WIDTHxHEIGHT, each 1 to 16384, e.g. 540x960");
            }
        } else {
            out.errors.push_back("unknown argument \"" + arg + "\" (see --help)");
        }
    }
    return out;
}

const char* desktopUsage() {
    return "usage: bailacaras [--size WxH] [settings flags]\n"
           "\n"
           "Opens the app in a window.\n"
           "  --size WxH             the window's starting size in pixels (540x960)\n"
           "  --KEY=VALUE            a setting, e.g. --ad-server-base-url=https://host/\n"
           "  --set key=value        a setting by its key, e.g. --set assets_path=/data/assets\n"
           "Settings also come from $XDG_CONFIG_HOME/bailacaras/settings.conf (key = value\n"
           "lines) and from BAILACARAS_KEY environment variables; flags win over both.\n";
}

}  // namespace bc
