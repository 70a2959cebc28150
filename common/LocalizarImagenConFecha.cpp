#include "common/LocalizarImagenConFecha.h"

#include <ctime>

#include "common/LocalizarImagen.h"
#include "platform/engine/Engine.h"
#include "platform/system/WallClock.h"
#include "platform/ui/Image.h"

namespace bc {

bool temporadaNavidad(int month, int day) {
    return month == 12 || (month == 11 && day >= 15);
}

FechaLocal fechaLocalHoy(Engine& engine) {
    const std::time_t ahora =
        static_cast<std::time_t>(engine.services().get<WallClock>().nowWholeSeconds());
    std::tm local{};
    if (!localtime_r(&ahora, &local)) return {};
    return {local.tm_mon + 1, local.tm_mday};
}

void LocalizarImagenConFecha::start() {
    Image* imagen = getComponent<Image>();
    if (!imagen) return;
    const FechaLocal hoy = fechaLocalHoy(engine());
    const bool navidad = temporadaNavidad(hoy.month, hoy.day);
    const bool espanol = idiomaEspanol(engine());
    if (navidad) {
        imagen->sprite = espanol ? imEspNavidad() : imIngNavidad();
    } else {
        imagen->sprite = espanol ? imEsp() : imIng();
    }
}

}  // namespace bc
