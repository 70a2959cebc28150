/*
 * Turns file text, environment variables and command-line arguments into fields of a Settings
 * object. loadSettings runs the layers in turn over one object that starts with the defaults, so a
 * later layer overwrites an earlier one. Each layer finds the field and hands the value to
 * assign(), the one place where values are checked and stored. Mistakes go into a shared list
 * instead of stopping the load, and a refused value leaves what the layers below had set.
 */
#include "platform/settings/SettingsLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bc {

namespace {

// Returns a view into `text`, which must outlive it. Only spaces and tabs go; a carriage return
// stays.
std::string_view trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The unsigned cast keeps UTF-8 text valid: where char is signed, bytes from 0x80 up would be
// negative and pass for control characters. A tab counts as one, so a value with a tab inside is
// refused.
bool hasControlCharacter(std::string_view text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// "scheme:rest" with no spaces: what the app can request or open.
bool isAddress(std::string_view text) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size() ||
        !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return text.find_first_of(" \t") == std::string_view::npos;
}

// Sets the field, or adds an error naming `source` and leaves it as it was.
void assign(Settings& settings, const SettingField& field, std::string_view value,
            std::string_view source, std::vector<std::string>& errors) {
    std::string problem;
    // Checked first, so that the address message below never quotes a control character.
    if (hasControlCharacter(value)) {
        problem = "it holds a control character";
    } else if (field.kind == SettingKind::Address && !value.empty() && !isAddress(value)) {
        problem = quoted(value) + " is not an address like https://host/path";
    }
    if (!problem.empty()) {
        errors.push_back(std::string(source) + ": bad value for " + std::string(field.key) + ": " +
                         problem);
        return;
    }
    settings.*field.member = std::string(value);
}

// Keeps an unset variable (nullopt) apart from one set to the empty string, which does override.
std::optional<std::string> processEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::optional<std::string>(v) : std::nullopt;
}

}  // namespace

std::string settingEnvironmentName(std::string_view key) {
    std::string name = "BAILACARAS_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string settingFlagName(std::string_view key) {
    std::string name = "--";
    for (char c : key) name += c == '_' ? '-' : c;
    return name;
}

void applySettingsText(Settings& settings, std::string_view text, std::string_view sourceName,
                       std::vector<std::string>& errors) {
    // Left in place, the mark would become part of the first key and make it unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark
    int number = 0;
    while (!text.empty()) {
        ++number;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline `end` is npos and `end + 1` would wrap to 0, removing nothing
        // and looping forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // trim() keeps '\r', so a file with CRLF line ends would otherwise have its values refused
        // for a control character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string where = std::string(sourceName) + ":" + std::to_string(number);
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            errors.push_back(where + ": expected key = value, found " + quoted(line));
            continue;
        }
        std::string_view key = trim(line.substr(0, eq));
        const SettingField* field = findSettingField(key);
        if (field == nullptr) {
            errors.push_back(where + ": unknown key " + quoted(key));
            continue;
        }
        assign(settings, *field, trim(line.substr(eq + 1)), where, errors);
    }
}

void applySettingsFile(Settings& settings, const std::string& path,
                       std::vector<std::string>& errors) {
    auto fail = [&](const std::string& why) {
        errors.push_back("cannot read settings file " + path + ": " + why);
    };
    // Non-blocking, so that opening a FIFO with no writer returns at once; only
    // a regular file is read, so /dev/zero or a pipe cannot hold start-up.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved before close(), which may overwrite errno.
        int error = errno;
        ::close(fd);
        return fail(std::strerror(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    // Reading stops as soon as the text passes the limit.
    std::string text;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            return fail(std::strerror(error));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Counting the bytes really read also catches a file that grows meanwhile. Exactly 1048576
        // bytes still pass; one more refuses the file before any line is applied.
        if (text.size() > kMaxSettingsFileBytes) {
            ::close(fd);
            return fail("larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes");
        }
    }
    ::close(fd);
    applySettingsText(settings, text, path, errors);
}

// `env` must hold a callable, since calling an empty std::function throws; callers put processEnv
// in its place. Only names of known settings are looked up, so a misspelt variable raises no
// error. Values are taken untrimmed.
void applySettingsEnvironment(
    Settings& settings, const std::function<std::optional<std::string>(const std::string&)>& env,
    std::vector<std::string>& errors) {
    for (const SettingField& field : settingFields()) {
        std::string name = settingEnvironmentName(field.key);
        // Set but empty counts: it chooses the empty value (the sandbox ad server).
        if (auto value = env(name)) assign(settings, field, *value, name, errors);
    }
}

// Arguments are applied from left to right, so when a setting is given twice the last valid value
// wins.
std::vector<std::string> applySettingsFlags(Settings& settings,
                                            const std::vector<std::string>& args,
                                            std::vector<std::string>& errors) {
    std::vector<std::string> others;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {  // everything after belongs to the host
            // The "--" itself is passed on too.
            others.insert(others.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (arg == "--set" || arg.rfind("--set=", 0) == 0) {
            std::string pair;
            if (arg == "--set") {
                if (i + 1 == args.size()) {
                    errors.push_back("--set: expected key=value after it");
                    continue;
                }
                // The next argument is taken whatever it looks like: "--set --photo=x" reports the
                // unknown key "--photo".
                pair = args[++i];
            } else {
                pair = arg.substr(6);
            }
            std::size_t eq = pair.find('=');
            if (eq == std::string::npos) {
                errors.push_back("--set " + pair + ": expected key=value");
                continue;
            }
            std::string_view key = trim(std::string_view(pair).substr(0, eq));
            const SettingField* field = findSettingField(key);
            if (field == nullptr) {
                errors.push_back("--set " + pair + ": unknown key " + quoted(key));
                continue;
            }
            // Unlike in the file, spaces around the value are kept. "--set photo=" stores an empty
            // value.
            assign(settings, *field, std::string_view(pair).substr(eq + 1), "--set", errors);
            continue;
        }
        const SettingField* matched = nullptr;
        for (const SettingField& field : settingFields()) {
            std::string flag = settingFlagName(field.key);
            // The name must end the argument or be followed by '=', so "--photos" is not taken for
            // "--photo" and goes to the host.
            if (arg == flag || arg.rfind(flag + "=", 0) == 0) matched = &field;
        }
        if (matched == nullptr) {
            others.push_back(arg);
            continue;
        }
        std::string flag = settingFlagName(matched->key);
        // A bare flag never takes the next argument: "--photo a.png" gives this error, and "a.png"
        // goes to the host.
        if (arg == flag) {
            errors.push_back(flag + ": expected " + flag + "=VALUE");
            continue;
        }
        // For "--photo=a.png" the flag has 7 characters, so the value starts at index 8.
        assign(settings, *matched, std::string_view(arg).substr(flag.size() + 1), flag, errors);
    }
    return others;
}

// The order of these calls is the precedence. An unreadable file only adds an error; the
// environment and the flags still apply.
LoadedSettings loadSettings(const SettingsSources& sources) {
    LoadedSettings loaded;
    if (!sources.file.empty()) applySettingsFile(loaded.settings, sources.file, loaded.errors);
    applySettingsEnvironment(loaded.settings, sources.env ? sources.env : processEnv,
                             loaded.errors);
    loaded.otherArgs = applySettingsFlags(loaded.settings, sources.args, loaded.errors);
    return loaded;
}

}  // namespace bc
