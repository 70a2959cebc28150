#pragma once
// Opens an address (a web page, a store page) with the system's handler.

#include <string_view>

namespace bc {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // True when the handler was started; it runs on its own afterwards.
    // An address without a scheme ("https:", "market:") or with control
    // characters is refused with an error line.
    virtual bool open(std::string_view address) = 0;
};

// True for "scheme:rest" with a scheme of a letter then letters, digits, + - .,
// and no control characters anywhere.
bool isOpenableAddress(std::string_view address);

}  // namespace bc
