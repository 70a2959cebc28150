#pragma once
// Shows the next-step button only once the face is ready: every physics step
// it reads "materialCaraInicializada1" into `p1` and shows `boton` when it is 1.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class ActivarSiguiente1Pj : public Component {
  public:
    std::weak_ptr<GameObject> boton;
    int p1 = 0;

    void fixedUpdate() override;
};

}  // namespace bc
