#pragma once
// Like LocalizarImagen, with Christmas pictures in the Christmas season: from
// 15 November to 31 December, by today's local date. Chosen once, when it
// starts: a picture chosen on 14 November stays until its scene loads again.

#include <memory>

#include "common/AppArt.h"
#include "platform/engine/Component.h"

namespace bc {

class Engine;

class LocalizarImagenConFecha : public Component {
  public:
    // Scene fields.
    SpriteAlPedir imIng, imEsp, imIngNavidad, imEspNavidad;

    void start() override;
};

// Which of the four pictures today's language and season want (in this order).
enum class VarianteHoy { Ingles, Espanol, InglesNavidad, EspanolNavidad };
VarianteHoy varianteHoy(Engine& engine);

// Month 1 to 12, day 1 to 31.
bool temporadaNavidad(int month, int day);

// Today's local month and day from the WallClock service (the system's time
// zone); the machine's clock when there is no such service.
struct FechaLocal {
    int month = 1;
    int day = 1;
};
FechaLocal fechaLocalHoy(Engine& engine);

}  // namespace bc
