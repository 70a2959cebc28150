#pragma once
// Snow falling over a Christmas stage: flakes drifting down and swaying, some
// behind the dancers and some before them, each back at the top once it has
// fallen out of the view. Where each flake starts is fixed, so every run of a
// dance shows the same snow.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class Engine;

class Nevada : public Component {
  public:
    struct Copo {
        std::weak_ptr<GameObject> objeto;
        float x, y, velocidad, vaiven, fase;
    };
    std::vector<Copo> copos;
    float alto = 19.2f;  // the height the flakes fall through, centred on the view

    void update() override;
};

// `cuantos` flakes over a view `ancho` x `alto` units, drawn at sorting orders
// `detras` (most of them) and `delante`.
Nevada& crearNevada(Engine& engine, int cuantos, float ancho, float alto, int detras, int delante);

}  // namespace bc
