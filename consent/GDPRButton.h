#pragma once
// On a button that opens the consent popup: hides the button's object when
// the device is outside the EU. It sees the real country only when the install
// analytics have read the device before it starts ("00" before then counts as
// outside).

#include "platform/engine/Component.h"

namespace bc {

class GDPRButton : public Component {
  public:
    void start() override;
};

}  // namespace bc
