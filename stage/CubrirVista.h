#pragma once
// Sizes a sprite to the main camera's view every frame, whatever the screen's
// shape: `estirar` fits it exactly (a frame keeps its border on every side),
// otherwise it covers the view at its own proportions (a background).

#include "platform/engine/Component.h"

namespace bc {

class CubrirVista : public Component {
  public:
    bool estirar = false;

    void awake() override { lateUpdate(); }
    void lateUpdate() override;
};

}  // namespace bc
