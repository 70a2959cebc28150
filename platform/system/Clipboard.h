#pragma once
// The system clipboard's text.

#include <string>
#include <string_view>

namespace bc {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void setText(std::string_view text) = 0;
    virtual std::string text() const = 0;
};

}  // namespace bc
