#include "platform/system/UrlOpener.h"

#include <cctype>

namespace bc {

bool isOpenableAddress(std::string_view address) {
    // A leading letter also keeps the address from being read as an option
    // ("--help", or a browser flag passed on by the handler).
    std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(address[0]))) {
        return false;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        auto c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (char ch : address) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace bc
