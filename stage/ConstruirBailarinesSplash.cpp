#include "stage/ConstruirBailarinesSplash.h"

#include <memory>

#include "common/AppLook.h"
#include "stage/Bailarin.h"
#include "stage/Pasos.h"
#include "stage/RitmoBailes.h"

namespace bc {

GameObject& construirBailarinesSplash(Engine& e, GameObject& canvas) {
    constexpr int kCompases = 4;  // the loop: four bars of the menu music
    // On the bottom of the screen, however tall the phone.
    GameObject& grupo = look::caja(e, "Bailarines", canvas, {0, 0}, {0, 0}, look::kAbajo);
    struct Sitio {
        int bailarin;
        float x, y, escala;
    };
    // The sides first: the centre dancer stands in front.
    const Sitio sitios[3] = {{1, -350, 40, 72}, {2, 350, 40, 72}, {0, 0, 22, 82}};
    for (const Sitio& s : sitios) {
        auto coreo = std::make_shared<const Coreografia>(coreografiaMenu(s.bailarin, kCompases));
        Bailarin& b = crearBailarin(e, &grupo, vestuarioDe(1 + s.bailarin, s.bailarin),
                                    {s.x, s.y, 0}, s.escala, 0, std::move(coreo), kRitmoMenu);
        b.bucle = kCompases * 4.0;
    }
    return grupo;
}

}  // namespace bc
