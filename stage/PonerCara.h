#pragma once
// Puts the face material on the scene's "Prota1" objects when it starts, once
// the face is ready ("materialCaraInicializada1" = 1); before that they keep
// their own materials.

#include "platform/engine/Component.h"

namespace bc {

class PonerCara : public Component {
  public:
    void start() override;
};

}  // namespace bc
