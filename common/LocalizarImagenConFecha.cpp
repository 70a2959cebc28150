/*
 * Reduces today's local date and the system language to one of four variants, whose number start()
 * uses to pick the sprite.
 */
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
    // When the conversion fails, the default date, 1 January, is returned, which is outside the
    // season.
    if (!localtime_r(&ahora, &local)) return {};
    // tm_mon counts from 0: November arrives as 10 and leaves as 11.
    return {local.tm_mon + 1, local.tm_mday};
}

VarianteHoy varianteHoy(Engine& engine) {
    const FechaLocal hoy = fechaLocalHoy(engine);
    const bool espanol = idiomaEspanol(engine);
    if (temporadaNavidad(hoy.month, hoy.day))
        return espanol ? VarianteHoy::EspanolNavidad : VarianteHoy::InglesNavidad;
    return espanol ? VarianteHoy::Espanol : VarianteHoy::Ingles;
}

void LocalizarImagenConFecha::start() {
    Image* imagen = getComponent<Image>();
    if (!imagen) return;
    // In VarianteHoy's order.
    SpriteAlPedir* const porVariante[] = {&imIng, &imEsp, &imIngNavidad, &imEspNavidad};
    // The enum's value is the index: InglesNavidad is 2 and picks imIngNavidad, so both orders
    // must change together.
    imagen->sprite = (*porVariante[static_cast<int>(varianteHoy(engine()))])();
}

}  // namespace bc
