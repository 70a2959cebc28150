#include "platform/locale/DesktopLocaleBridge.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>

namespace bc {
namespace {

// These helpers work on plain ASCII ranges because the <cctype> ones depend on the process locale
// and are undefined for negative char values.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool allOf(const std::string& s, bool (*pred)(char)) {
    for (char c : s) {
        if (!pred(c)) return false;
    }
    return true;
}

}  // namespace

DesktopLocaleBridge::DesktopLocaleBridge(Environment env) : env_(std::move(env)) {
    if (!env_) {
        env_ = [](const char* name) -> std::optional<std::string> {
            const char* v = std::getenv(name);
            if (!v) return std::nullopt;
            // Copied at once, since a later change to the environment may invalidate getenv's
            // pointer.
            return std::string(v);
        };
    }
}

DesktopLocaleBridge::Parsed DesktopLocaleBridge::current() const {
    const char* variable = nullptr;
    std::string value;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto v = env_(name); v && !v->empty()) {
            variable = name;
            value = *v;
            break;
        }
    }
    // language[_territory][.codeset][@modifier]
    std::string name = variable ? value.substr(0, value.find_first_of(".@")) : "C";
    // No locale, or the C locale (a container's usual LANG=C.UTF-8): US
    // English, as Java's default locale takes it. Otherwise such a machine
    // would never register its install.
    if (name == "C" || name == "POSIX") return {"en", "US"};
    const std::string quoted = std::string(variable) + "=\"" + value + "\"";
    Parsed p;
    const auto underscore = name.find('_');
    p.language = name.substr(0, underscore);
    if (underscore != std::string::npos) p.country = name.substr(underscore + 1);

    const bool languageOk =
        (p.language.size() == 2 || p.language.size() == 3) && allOf(p.language, isAsciiLetter);
    const bool countryOk = p.country.empty() ||
                           (p.country.size() == 2 && allOf(p.country, isAsciiLetter)) ||
                           (p.country.size() == 3 && allOf(p.country, isAsciiDigit));
    if (!languageOk || !countryOk || (underscore != std::string::npos && p.country.empty())) {
        throw LocaleError("not a locale name: " + quoted);
    }
    for (char& c : p.language) c = lower(c);
    for (char& c : p.country) c = upper(c);
    return p;
}

std::string DesktopLocaleBridge::country() const {
    return current().country;
}

std::string DesktopLocaleBridge::languageCode() const {
    return current().language;
}

std::string DesktopLocaleBridge::languageName() const {
    const Parsed p = current();
    const icu::Locale locale(p.language.c_str(), p.country.c_str());
    if (locale.isBogus()) throw LocaleError("ICU rejects the locale " + p.language);
    icu::UnicodeString name;
    // Passing the locale as its own display locale gives the name in that language, so "es" yields
    // "español".
    locale.getDisplayLanguage(locale, name);
    std::string out;
    name.toUTF8String(out);
    if (out.empty()) throw LocaleError("ICU has no name for the language " + p.language);
    return out;
}

}  // namespace bc
