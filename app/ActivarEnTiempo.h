#pragma once
// Locks three menu buttons for the first 2 seconds after their menu comes up,
// so a tap meant for the previous screen does not land on them.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"

namespace bc {

class ActivarEnTiempo : public Component {
  public:
    // Scene fields.
    std::weak_ptr<Button> selfButton, settings, moreapps;

    void start() override;

  private:
    Routine bloquear();
};

}  // namespace bc
