#pragma once
// The base component of every network controller. Each concrete controller
// sets the three texts when it wakes, before anything else reads them.

#include <string>

#include "ads/QorControladorRed.h"
#include "platform/engine/Component.h"

namespace bc {

class QorControladorRedParent : public Component, public QorControladorRed {
  public:
    // The network key ("Admob", "Facebook", "Ludora", "Nuestra"); looked up
    // without regard to letter case, reported in events exactly as written.
    std::string red = "unknown";
    // The name the consent popup shows.
    std::string nombrePublico = "unknown";
    // The network's privacy-policy page, opened from the consent popup.
    std::string linkPoliticas = "unknown";

    const std::string& getRed() const { return red; }
};

}  // namespace bc
