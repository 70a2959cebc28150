#pragma once
// Keeps its object turned towards the main camera: every frame, after every
// update, its forward axis points at the camera with the world's up as up.

#include "platform/engine/Component.h"

namespace bc {

class FuncionRotacion : public Component {
  public:
    void lateUpdate() override;
};

}  // namespace bc
