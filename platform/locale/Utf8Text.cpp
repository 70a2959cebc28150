#include "platform/locale/Utf8Text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace bc {
namespace {

// Length in bytes of the character that starts at `i`: its lead byte's length
// when every continuation byte is present, 1 for a stray or invalid byte, 0
// when the text ends inside the character.
std::size_t charLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (i + k >= s.size()) return 0;
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return len;
}

}  // namespace

std::string firstChars(std::string_view utf8, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t count = 0; count < n && i < utf8.size(); ++count) {
        const std::size_t len = charLength(utf8, i);
        if (len == 0) break;
        i += len;
    }
    return std::string(utf8.substr(0, i));
}

std::size_t charCount(std::string_view utf8) {
    std::size_t i = 0, count = 0;
    while (i < utf8.size()) {
        const std::size_t len = charLength(utf8, i);
        if (len == 0) break;
        i += len;
        ++count;
    }
    return count;
}

std::string upperCase(std::string_view utf8) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    std::string out;
    s.toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string lowerCase(std::string_view utf8) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    std::string out;
    s.toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

}  // namespace bc
