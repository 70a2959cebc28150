#pragma once
// The system clipboard through SDL. Valid while SDL's video is up (the window
// host's lifetime); a failure is logged and the clipboard left as it was.

#include "platform/system/Clipboard.h"

namespace bc {

class SdlClipboard final : public Clipboard {
  public:
    void setText(std::string_view text) override;
    // Empty when the clipboard holds no text (or cannot be read).
    std::string text() const override;
};

}  // namespace bc
