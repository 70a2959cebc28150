#include "ads/MoreAppsIOSController.h"

#include <algorithm>

namespace bc {

std::vector<std::weak_ptr<GameObject>> MoreAppsIOSController::listaBotonesMoreapps;

void MoreAppsIOSController::start() {
    listaBotonesMoreapps.push_back(gameObject().handle());
}

void MoreAppsIOSController::onDestroy() {
    GameObject* self = &gameObject();
    // One entry per started component: a second component on the same object
    // keeps the object listed.
    auto it =
        std::find_if(listaBotonesMoreapps.begin(), listaBotonesMoreapps.end(),
                     [self](const std::weak_ptr<GameObject>& o) { return o.lock().get() == self; });
    if (it != listaBotonesMoreapps.end()) listaBotonesMoreapps.erase(it);
}

void MoreAppsIOSController::activarBotones() {
    // A copy: showing an object may start components that join the list.
    const auto objects = listaBotonesMoreapps;
    for (const auto& o : objects) {
        if (std::shared_ptr<GameObject> object = o.lock()) object->setActive(true);
    }
}

}  // namespace bc
