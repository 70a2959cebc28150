/*
 * Finds the videos folder from environment variables and the desktop's user-dirs.dirs file.
 * userVideosFolder does its lookups through the function it is given, reads the file and passes
 * its text to userDirFromConfig, which touches neither disk nor environment.
 */
#include "platform/media/UserVideosFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bc {

namespace fs = std::filesystem;

EnvironmentLookup processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

// Lines that don't fit are skipped, and the last usable line for the key wins.
std::optional<fs::path> userDirFromConfig(const std::string& text, const std::string& key,
                                          const fs::path& home) {
    std::istringstream lines(text);
    std::string line;
    std::optional<fs::path> found;
    while (std::getline(lines, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        // Comparing with the "=" included keeps a longer key that merely starts with `key` from
        // matching.
        if (line.compare(start, key.size() + 1, key + "=") != 0) continue;
        std::string raw = line.substr(start + key.size() + 1);
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r'))
            raw.pop_back();
        // The size check rejects a lone quote, which would otherwise pass as both the opening and
        // the closing one.
        if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') continue;
        // Inside the quotes a backslash takes the next character as it is.
        std::string value;
        for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
            // A backslash right before the closing quote has nothing to escape and is kept as a
            // character.
            if (raw[i] == '\\' && i + 2 < raw.size()) ++i;
            value += raw[i];
        }
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            // Leading slashes must go, because joining `home` with an absolute path would discard
            // `home`: "$HOME/Videos" leaves "/Videos", then "Videos", giving /home/me/Videos.
            std::string rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
            found = rest.empty() ? home : home / rest;
        } else if (!value.empty() && value.front() == '/') {
            found = fs::path(value);
        }
        // Anything else (relative, other variables) is not a form the file uses.
    }
    return found;
}

fs::path userVideosFolder(const EnvironmentLookup& env) {
    auto nonEmpty = [&](const std::string& name) -> std::optional<std::string> {
        auto value = env(name);
        if (value && !value->empty()) return value;
        return std::nullopt;
    };
    // Relative values are ignored here and for XDG_CONFIG_HOME; nonEmpty ensures front() has a
    // character to read.
    if (auto direct = nonEmpty("XDG_VIDEOS_DIR"); direct && direct->front() == '/') return *direct;

    fs::path home = nonEmpty("HOME").value_or("");
    fs::path config;
    if (auto xdg = nonEmpty("XDG_CONFIG_HOME"); xdg && xdg->front() == '/')
        config = *xdg;
    else if (!home.empty())
        config = home / ".config";
    if (!config.empty()) {
        std::ifstream file(config / "user-dirs.dirs");
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            if (auto dir = userDirFromConfig(text.str(), "XDG_VIDEOS_DIR", home)) return *dir;
        }
    }
    // Without this, an empty home would yield the relative path "Videos", which depends on the
    // working directory.
    if (home.empty()) return {};
    return home / "Videos";
}

}  // namespace bc
