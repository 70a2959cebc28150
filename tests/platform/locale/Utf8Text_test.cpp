#include "platform/locale/Utf8Text.h"

#include <gtest/gtest.h>

namespace bc {
namespace {

struct CutCase {
    std::string text;
    std::size_t n;
    std::string first;
};

TEST(Utf8Text, FirstCharsCutsWholeCharactersOnly) {
    const CutCase cases[] = {
        {"Deutsch", 2, "De"},
        {"espa\xc3\xb1ol", 5, "espa\xc3\xb1"},
        {"\xc3\xb1u", 1, "\xc3\xb1"},  // two-byte character
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 2, "\xe6\x97\xa5\xe6\x9c\xac"},  // 日本
        {"\xf0\x9f\x98\x80x", 1, "\xf0\x9f\x98\x80"},  // four-byte character
        {"E", 2, "E"},
        {"", 2, ""},
        {"abc", 0, ""},
        {"a\xe6\x97", 2, "a"},  // a character cut off by the end is dropped whole
        {"\xff\xfe"
         "a",
         2, "\xff\xfe"},  // stray bytes count one each
        {"\xc3"
         "a",
         2,
         "\xc3"
         "a"},  // a lead byte without its continuation
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstChars(c.text, c.n), c.first) << c.text << " / " << c.n;
    }
    EXPECT_EQ(charCount("espa\xc3\xb1ol"), 7u);
    EXPECT_EQ(charCount("a\xe6\x97"), 1u);
}

TEST(Utf8Text, ChangesCaseByUnicodeRules) {
    const std::pair<const char*, const char*> upper[] = {{"es", "ES"},
                                                         {"espa\xc3\xb1ol", "ESPA\xc3\x91OL"},
                                                         {"\xd1\x80\xd1\x83", "\xd0\xa0\xd0\xa3"}};
    for (const auto& [in, out] : upper) {
        EXPECT_EQ(upperCase(in), out);
        EXPECT_EQ(lowerCase(out), in);
    }
    EXPECT_EQ(lowerCase("Deutsch"), "deutsch");
    EXPECT_EQ(lowerCase("\xce\x95\xce\xbb"), "\xce\xb5\xce\xbb");  // Ελ -> ελ
    EXPECT_EQ(lowerCase("I"), "i");                                // not the Turkish dotless i
    EXPECT_EQ(upperCase("a\xff"), "A\xef\xbf\xbd");                // invalid byte -> U+FFFD
}

}  // namespace
}  // namespace bc
