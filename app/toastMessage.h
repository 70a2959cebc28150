#pragma once
// A short message on a UI text: it fades in black over 0.5 seconds, stays for
// the display time, fades out over 0.5 seconds, then the text is disabled and
// left white. Each call runs on its own; calls are not queued, so a second one
// during a toast runs alongside the first on the same text.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace bc {

class toastMessage : public Component {
  public:
    std::weak_ptr<Text> txt;  // scene field: the text that shows the message

    static constexpr float kFadeSeconds = 0.5f;

    // A display time of 2 seconds.
    void showToast(std::string s);
    void showToast(std::string text, int duration);

  private:
    Routine toast(std::string text, float duration);
    Routine fade(bool fadeIn);
};

}  // namespace bc
