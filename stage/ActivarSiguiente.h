#pragma once
// The two-face variant of the next-step button: shown only while both
// "materialCaraInicializada1" (`p1`) and "materialCaraInicializada2" (`p2`)
// are 1. Nothing makes the second face, so its button stays hidden.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class ActivarSiguiente : public Component {
  public:
    std::weak_ptr<GameObject> boton;
    int p1 = 0;
    int p2 = 0;

    void fixedUpdate() override;
};

}  // namespace bc
