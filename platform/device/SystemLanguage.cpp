/*
 * Turns a locale string such as "pt_BR.UTF-8" into a SystemLanguage, and a SystemLanguage into its
 * name. The locale is stripped of its suffix, lower-cased and split into a language code and the
 * remaining subtags; the code is looked up in a table, and only Chinese goes on to examine the
 * subtags. Names come from a second table indexed by the enum's value. Unrecognised input gives
 * Unknown in both directions.
 */
#include "platform/device/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace bc {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ISO 639 codes (and the older ones Android still reports) of each language.
constexpr std::pair<std::string_view, SystemLanguage> kLanguages[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// systemLanguageName indexes this by enum value, so the order must follow the enum's. Adding a
// language means updating the size too: a missing name would leave an empty entry without a
// compile error.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

// Script subtags are tested before regions because they state the writing system outright:
// "hans_hk" is simplified although "hk" alone means traditional. With neither a known script nor a
// known region, plain Chinese is returned.
SystemLanguage chineseVariant(std::string_view rest) {
    // `rest` holds the subtags after the language, lower-cased: script and/or region.
    std::string tags(rest);
    // Matches whole subtags only: "tw" is found in "hant_tw" but not in "twn", where the next
    // character is neither a separator nor the end.
    auto has = [&](std::string_view tag) {
        std::size_t pos = 0;
        while ((pos = tags.find(tag, pos)) != std::string::npos) {
            bool startOk = pos == 0 || tags[pos - 1] == '_' || tags[pos - 1] == '-';
            std::size_t end = pos + tag.size();
            bool endOk = end == tags.size() || tags[end] == '_' || tags[end] == '-';
            if (startOk && endOk) return true;
            // A partial match does not end the search; a whole subtag may still follow.
            pos = end;
        }
        return false;
    };
    if (has("hant")) return SystemLanguage::ChineseTraditional;
    if (has("hans")) return SystemLanguage::ChineseSimplified;
    if (has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
    if (has("cn") || has("sg")) return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage systemLanguageFromLocale(std::string_view locale) {
    // Drop the codeset (".UTF-8") and the modifier ("@euro", "@latin").
    std::size_t cut = locale.find_first_of(".@");
    // Without a suffix, cut is npos and substr keeps the whole string. "zh_TW.UTF-8" becomes
    // "zh_tw", then language "zh" and rest "tw", which gives ChineseTraditional.
    std::string name = lower(locale.substr(0, cut));
    std::size_t split = name.find_first_of("_-");
    std::string language = name.substr(0, split);
    std::string rest = split == std::string::npos ? "" : name.substr(split + 1);
    for (const auto& [code, value] : kLanguages) {
        // The code must be equal, not a prefix, so "fil" is not taken for "fi".
        if (code != language) continue;
        return value == SystemLanguage::Chinese ? chineseVariant(rest) : value;
    }
    // Reached for an empty locale and for "C" or "POSIX", which name no language.
    return SystemLanguage::Unknown;
}

std::string_view systemLanguageName(SystemLanguage language) {
    // A negative value converts to a very large index, so the one bound check below covers both
    // ends.
    auto index = static_cast<std::size_t>(language);
    return index < kNames.size() ? kNames[index] : "Unknown";
}

}  // namespace bc
