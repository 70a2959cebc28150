#pragma once
// Small UTF-8 text helpers for locale values.

#include <cstddef>
#include <string>
#include <string_view>

namespace bc {

// The first `n` characters (code points) of `utf8`, never half of one: a
// character whose bytes are cut off by the end of the text is dropped whole.
// A byte not followed by the continuation bytes its value announces counts as
// one character.
std::string firstChars(std::string_view utf8, std::size_t n);

// Number of characters as firstChars counts them.
std::size_t charCount(std::string_view utf8);

// Upper / lower case by Unicode's locale-independent rules ("español" ->
// "ESPAÑOL", "Ελληνικά" -> "ελληνικά"). Invalid bytes become U+FFFD.
std::string upperCase(std::string_view utf8);
std::string lowerCase(std::string_view utf8);

}  // namespace bc
