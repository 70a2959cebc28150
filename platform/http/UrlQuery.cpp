/*
 * Builds a query string by appending encoded pairs to one growing text, whose emptiness decides
 * the separator.
 */
#include "platform/http/UrlQuery.h"

namespace bc {

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15: 0xC3 splits into 12
        // and 3 and becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

UrlQuery& UrlQuery::add(std::string_view key, std::string_view value) {
    text_ += text_.empty() ? '?' : '&';
    text_ += percentEncode(key);
    text_ += '=';
    text_ += percentEncode(value);
    return *this;
}

UrlQuery& UrlQuery::add(std::string_view key, long long value) {
    // A minus sign is unreserved, so -5 stays "-5".
    return add(key, std::to_string(value));
}

}  // namespace bc
