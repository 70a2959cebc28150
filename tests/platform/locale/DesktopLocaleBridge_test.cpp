/*
 * Checks how the desktop locale bridge turns the variables LC_ALL, LC_MESSAGES and LANG into a
 * country, a language code and a language name. bridgeWith replaces the process environment with a
 * fixed map, so the results do not depend on the machine; only the last test builds a bridge on
 * the real environment. The tests cover well-formed values, precedence between the variables,
 * malformed values that throw LocaleError, and the fallback to US English.
 */
#include "platform/locale/DesktopLocaleBridge.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace bc {
namespace {

// The lambda holds its own copy of the map, so the bridge stays valid after the argument is gone.
// A name missing from the map gives nullopt, while one set to "" gives an empty string, so both
// forms of absence can be tested.
DesktopLocaleBridge bridgeWith(std::map<std::string, std::string> vars) {
    return DesktopLocaleBridge([vars](const char* name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    });
}

struct LocaleCase {
    const char* lang;
    const char* country;
    const char* code;
    const char* name;
};

TEST(DesktopLocaleBridge, ReadsCountryAndTheLanguageNamedInItself) {
    const LocaleCase cases[] = {
        {"es_ES.UTF-8", "ES", "es", "espa\xc3\xb1ol"},
        {"de_DE@euro", "DE", "de", "Deutsch"},
        {"en_GB.ISO-8859-1", "GB", "en", "English"},
        {"pt_BR", "BR", "pt", "portugu\xc3\xaas"},
        {"fr", "", "fr",
         "fran\xc3\xa7"
         "ais"},  // no country is not an error
        {"es_419.utf8", "419", "es", "espa\xc3\xb1ol"},
        {"ja_JP.UTF-8", "JP", "ja", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
        {"EN_us", "US", "en", "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const auto bridge = bridgeWith({{"LANG", c.lang}});
        EXPECT_EQ(bridge.country(), c.country);
        EXPECT_EQ(bridge.languageCode(), c.code);
        EXPECT_EQ(bridge.languageName(), c.name);
    }
}

TEST(DesktopLocaleBridge, TakesTheFirstNonEmptyOfLcAllLcMessagesLang) {
    EXPECT_EQ(
        bridgeWith({{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}).country(),
        "DE");
    EXPECT_EQ(bridgeWith({{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}).country(),
              "FR");
    EXPECT_EQ(bridgeWith({{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "es_ES"}}).country(), "ES");
    // A C locale found first is not skipped over: it is what the user chose.
    EXPECT_EQ(bridgeWith({{"LC_ALL", "C"}, {"LANG", "es_ES"}}).country(), "US");
}

TEST(DesktopLocaleBridge, FailsOnWhatIsNotALocaleName) {
    // es_E1 has a well-formed language part, yet languageCode must throw too: one bad part fails
    // the whole value.
    const std::map<std::string, std::string> cases[] = {
        {{"LANG", "e"}},
        {{"LANG", "espanol_ES"}},
        {{"LANG", "es_"}},
        {{"LANG", "es_E1"}},
        {{"LANG", "es-ES"}},
        {{"LANG", "../../etc"}},
    };
    for (const auto& vars : cases) {
        SCOPED_TRACE(vars.empty() ? "(nothing set)" : vars.begin()->second);
        const auto bridge = bridgeWith(vars);
        EXPECT_THROW(bridge.country(), LocaleError);
        EXPECT_THROW(bridge.languageName(), LocaleError);
        EXPECT_THROW(bridge.languageCode(), LocaleError);
    }
    // EXPECT_THROW cannot look at the message, so this catches by hand; the text must name the
    // variable and its value.
    try {
        bridgeWith({{"LANG", "es-ES"}}).languageName();
        ADD_FAILURE() << "es-ES read as a locale";
    } catch (const LocaleError& e) {
        EXPECT_STREQ(e.what(), "not a locale name: LANG=\"es-ES\"");
    }
}

TEST(DesktopLocaleBridge, NoLocaleOrTheCLocaleReadsAsUsEnglish) {
    const std::vector<std::map<std::string, std::string>> cases = {
        {}, {{"LANG", ""}}, {{"LANG", "C"}}, {{"LANG", "C.UTF-8"}}, {{"LANG", "POSIX"}},
    };
    for (const auto& vars : cases) {
        SCOPED_TRACE(vars.empty() ? "(nothing set)" : vars.begin()->second);
        const auto bridge = bridgeWith(vars);
        EXPECT_EQ(bridge.country(), "US");
        EXPECT_EQ(bridge.languageCode(), "en");
        EXPECT_EQ(bridge.languageName(), "English");
    }
}

TEST(DesktopLocaleBridge, ReadsTheProcessEnvironmentByDefault) {
    DesktopLocaleBridge bridge;
    // Whatever this machine's locale is, a call answers or throws LocaleError.
    try {
        // Three covers both country forms in the first test's table: two letters such as ES, or
        // three digits such as 419.
        EXPECT_LE(bridge.country().size(), 3u);
    } catch (const LocaleError&) {
    }
}

}  // namespace
}  // namespace bc
