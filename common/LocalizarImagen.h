#pragma once
// Gives its object's UI image the Spanish picture when the system language is
// Spanish, else the English one (every other language, undetermined included).
// Chosen once, when it starts.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"

namespace bc {

class Engine;

class LocalizarImagen : public Component {
  public:
    std::shared_ptr<Sprite> imIng, imEsp;  // scene fields

    void start() override;
};

// True when the device's system language is Spanish.
bool idiomaEspanol(Engine& engine);

}  // namespace bc
