#pragma once
// Shows the next-step button only once the face is ready: every physics step
// reads "materialCaraInicializada1" [0] into p1 and shows `boton` when it is 1.

#include <memory>

#include "platform/engine/Component.h"

namespace bc {

class ActivarSiguiente1Pj : public Component {
  public:
    std::weak_ptr<GameObject> boton;  // scene field
    int p1 = 0;

    void fixedUpdate() override;
};

}  // namespace bc
