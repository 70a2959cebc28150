/*
 * Chooses between two sprites by the device's system language and puts the choice in the object's
 * image; without an image, start() does nothing.
 */
#include "common/LocalizarImagen.h"

#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"

namespace bc {

bool idiomaEspanol(Engine& engine) {
    return engine.services().get<DeviceInfo>().systemLanguage() == SystemLanguage::Spanish;
}

void LocalizarImagen::start() {
    if (Image* imagen = getComponent<Image>())
        imagen->sprite = idiomaEspanol(engine()) ? imEsp() : imIng();
}

}  // namespace bc
