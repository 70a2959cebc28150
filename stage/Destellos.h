#pragma once
// Glints twinkling on whatever they hang from: each in turn swells, turns a
// little and fades back, on the scene's time, so every run of a dance shows
// the same glints. They are children of their object, so what turns that
// object (a FuncionRotacion) leaves their own turn alone.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class Destellos : public Component {
  public:
    struct Destello {
        std::weak_ptr<GameObject> objeto;  // with a SpriteRenderer
        float fase;                        // 0 to 1: when in the period it swells
    };
    std::vector<Destello> destellos;
    float periodo = 2.4f;  // seconds from one swell of a glint to its next

    void update() override;
};

}  // namespace bc
