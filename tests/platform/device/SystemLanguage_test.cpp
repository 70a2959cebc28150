/*
 * Pins the numeric values of SystemLanguage and the rules that turn a locale string into one of
 * them. The first test rebuilds the whole list of names from the numbers, so a moved, added or
 * renamed value breaks it. The second feeds locale strings from a table through
 * systemLanguageFromLocale. No state is shared between the two.
 */
#include "platform/device/SystemLanguage.h"

#include <gtest/gtest.h>

#include <string>

namespace bc {
namespace {

TEST(SystemLanguage, ValuesKeepTheEnginesNumbering) {
    // Value order as the consent popup's code table reads it.
    const char* expected =
        "Afrikaans Arabic Basque Belarusian Bulgarian Catalan Chinese Czech Danish Dutch English "
        "Estonian Faroese Finnish French German Greek Hebrew Hungarian Icelandic Indonesian "
        "Italian "
        "Japanese Korean Latvian Lithuanian Norwegian Polish Portuguese Romanian Russian "
        "SerboCroatian Slovak Slovenian Spanish Swedish Thai Turkish Ukrainian Vietnamese "
        "ChineseSimplified ChineseTraditional Unknown";
    std::string names;
    // Casting 0 to 42 in turn gives one string, so a single comparison checks each position: 0
    // must give Afrikaans, 18 Hungarian and 42 Unknown.
    for (int v = 0; v <= 42; ++v) {
        if (v) names += ' ';
        names += systemLanguageName(static_cast<SystemLanguage>(v));
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Spanish), 34);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Hungarian), 18);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseSimplified), 40);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
}

TEST(SystemLanguage, LocaleNamesMapToTheirLanguage) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // Encoding and modifier suffixes, letter case and the separator must not change the result.
    // The codes iw and in count as he and id. For Chinese a script outranks the region: zh_HK is
    // traditional, yet zh-Hans-HK is simplified. fil_PH must stay Unknown, so matching on the
    // first two letters alone, which would read fi, is not enough.
    const Case cases[] = {
        {"es_ES.UTF-8", SystemLanguage::Spanish},
        {"es", SystemLanguage::Spanish},
        {"pt_BR", SystemLanguage::Portuguese},
        {"en_US.utf8", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::German},
        {"EN-gb", SystemLanguage::English},
        {"hu_HU.UTF-8", SystemLanguage::Hungarian},
        {"be_BY", SystemLanguage::Belarusian},
        {"he_IL", SystemLanguage::Hebrew},
        {"iw_IL", SystemLanguage::Hebrew},
        {"id_ID", SystemLanguage::Indonesian},
        {"in_ID", SystemLanguage::Indonesian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"eu_ES", SystemLanguage::Basque},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script decides
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"fil_PH", SystemLanguage::Unknown},
        {"e", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        // The quotes keep the empty locale visible in a failure message.
        EXPECT_EQ(systemLanguageFromLocale(c.locale), c.expected) << '"' << c.locale << '"';
    }
}

}  // namespace
}  // namespace bc
