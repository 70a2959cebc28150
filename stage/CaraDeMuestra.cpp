/*
 * Paints the sample face from simple shapes, back to front, on one drawing and turns it into a
 * texture; the first call does the work and later calls share that same texture.
 */
#include "stage/CaraDeMuestra.h"

#include "stage/Dibujo.h"

namespace bc {

std::shared_ptr<Texture> caraDeMuestra() {
    static std::shared_ptr<Texture> cara;
    if (cara) return cara;
    Dibujo d(256, 256);
    const Color piel(1.0f, 0.84f, 0.7f), tinta(0.13f, 0.07f, 0.22f);
    d.caja({128, 128}, 128, 128, 0, piel);
    d.circulo({88, 140}, 16, Color(1, 1, 1));
    d.circulo({168, 140}, 16, Color(1, 1, 1));
    d.circulo({92, 138}, 9, tinta);
    d.circulo({164, 138}, 9, tinta);
    d.capsula({70, 178}, {104, 184}, 5, Color(0.4f, 0.25f, 0.15f));
    d.capsula({152, 184}, {186, 178}, 5, Color(0.4f, 0.25f, 0.15f));
    d.circulo({70, 100}, 16, Color(1.0f, 0.6f, 0.62f, 0.6f));
    d.circulo({186, 100}, 16, Color(1.0f, 0.6f, 0.62f, 0.6f));
    d.elipse({128, 88}, 40, 26, tinta);
    // Ten higher and slightly wider than the dark ellipse, it hides all of it but a band along the
    // bottom, so it has to be drawn after it.
    d.elipse({128, 98}, 42, 22, piel);  // the smile: a crescent
    d.elipse({128, 120}, 9, 7, Color(0.95f, 0.65f, 0.55f));
    cara = d.textura("cara_muestra");
    return cara;
}

}  // namespace bc
