#pragma once
// UTF-8 well-formedness, shared by the readers of outside text (the JSON reader,
// the log).

#include <string_view>

namespace bc {

// The length of the well-formed UTF-8 sequence at the start of `s` (which is
// not empty), or, negated, the length of its longest ill-formed start (at
// least 1). Reading a text this way gives one replacement per ill-formed
// start, as Unicode recommends. Overlong forms, encoded surrogates and values
// above U+10FFFF are ill-formed.
inline int utf8Sequence(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80) return 1;
    int need = 0;
    unsigned char lo = 0x80, hi = 0xbf;  // range of the first continuation byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        need = 1;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        need = 2;
        if (lead == 0xe0) lo = 0xa0;
        if (lead == 0xed) hi = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        need = 3;
        if (lead == 0xf0) lo = 0x90;
        if (lead == 0xf4) hi = 0x8f;
    } else {
        return -1;
    }
    for (int k = 1; k <= need; ++k) {
        if (static_cast<std::size_t>(k) >= s.size()) return -k;
        const auto c = static_cast<unsigned char>(s[k]);
        if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xbf)) return -k;
    }
    return need + 1;
}

}  // namespace bc
