#pragma once
// Gives its object's UI image the Spanish picture when the system language is
// Spanish, else the English one (every other language, undetermined included).
// Chosen once, when it starts.

#include <memory>

#include "common/AppArt.h"
#include "platform/engine/Component.h"

namespace bc {

class Engine;

class LocalizarImagen : public Component {
  public:
    SpriteAlPedir imIng, imEsp;  // scene fields

    void start() override;
};

// True when the device's system language is Spanish.
bool idiomaEspanol(Engine& engine);

}  // namespace bc
