#pragma once
// Marks its scene object as a more-apps button. The class-wide list holds the
// objects whose components have started and not yet been destroyed, in the
// order they started.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class MoreAppsIOSController : public Component {
  public:
    static std::vector<std::weak_ptr<GameObject>> listaBotonesMoreapps;

    // Shows every listed object, in list order; offered to scene bindings.
    static void activarBotones();

    void start() override;
    void onDestroy() override;
};

}  // namespace bc
