/*
 * Checks that query strings are percent-encoded byte by byte and joined in the order given, with
 * "?" appearing only once there is a pair.
 */
#include "platform/http/UrlQuery.h"

#include <gtest/gtest.h>

namespace bc {
namespace {

TEST(UrlQuery, EncodesEverythingButUnreservedCharacters) {
    // The n with tilde is two bytes in UTF-8, C3 and B1, and each is encoded separately. A space
    // becomes %20, not "+".
    const std::pair<const char*, const char*> cases[] = {
        {"Abc-09._~", "Abc-09._~"},
        {"a b", "a%20b"},
        {"a&b=c", "a%26b%3Dc"},
        {"?#/+%", "%3F%23%2F%2B%25"},
        {"categorias[]", "categorias%5B%5D"},
        {"espa\xc3\xb1ol", "espa%C3%B1ol"},
        {"line\nbreak", "line%0Abreak"},
        {"", ""},
    };
    for (const auto& [raw, encoded] : cases) EXPECT_EQ(percentEncode(raw), encoded) << raw;
}

TEST(UrlQuery, JoinsPairsInOrder) {
    UrlQuery q;
    EXPECT_EQ(q.str(), "");
    // A repeated name stays as separate pairs, and names are encoded like values.
    q.add("pais", "ES").add("categorias[]", "a&b").add("categorias[]", "c").add("id", 42LL);
    EXPECT_EQ(q.str(), "?pais=ES&categorias%5B%5D=a%26b&categorias%5B%5D=c&id=42");
}

}  // namespace
}  // namespace bc
