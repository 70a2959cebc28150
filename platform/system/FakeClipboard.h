#pragma once
// Keeps the clipboard's text in memory and counts how often it was set.

#include <string>

#include "platform/system/Clipboard.h"

namespace bc {

class FakeClipboard final : public Clipboard {
  public:
    void setText(std::string_view text) override {
        text_ = text;
        ++setCount_;
    }
    std::string text() const override { return text_; }
    int setCount() const { return setCount_; }

  private:
    std::string text_;
    int setCount_ = 0;
};

}  // namespace bc
