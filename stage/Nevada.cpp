/*
 * Places every flake as a function of the scene's time and its own fixed numbers, so nothing
 * accumulates between frames. `crearNevada` builds the objects and draws those numbers, and
 * `update` moves them, skipping flakes whose object is gone.
 */
#include "stage/Nevada.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "stage/Dibujo.h"

namespace bc {

namespace {
std::shared_ptr<Sprite> spriteCopo() {
    // Painted on first use and then shared by every flake.
    static std::shared_ptr<Sprite> s;
    if (!s) {
        Dibujo d(24, 24);
        d.circulo({12, 12}, 10, Color(1, 1, 1, 0.35f));
        d.copo({12, 12}, 9, Color(1, 1, 1, 0.95f));
        s = Sprite::create(d.textura("copo"), {0, 0, 24, 24}, {0.5f, 0.5f}, 100.0f);
    }
    return s;
}
}  // namespace

void Nevada::update() {
    const float t = engine().time().time();
    for (Copo& c : copos) {
        auto o = c.objeto.lock();
        if (!o) continue;
        // Falls from the top and starts again there: the same path every turn.
        const float caida = std::fmod(c.y + alto * 0.5f + c.velocidad * t, alto + 1.0f);
        // For a height of 19.2, y runs from 10.1 down to -10.1, so the jump back up happens half a
        // unit outside the view.
        const float y = alto * 0.5f + 0.5f - caida;
        const float x = c.x + c.vaiven * std::sin(t * 1.3f + c.fase);
        o->transform().setLocalPosition({x, y, 0});
        o->transform().setLocalRotation(Quaternion::euler(0, 0, t * 40.0f + c.fase * 57.0f));
    }
}

Nevada& crearNevada(Engine& engine, int cuantos, float ancho, float alto, int detras, int delante) {
    GameObject& raiz = engine.createObject("Nevada");
    Nevada& n = raiz.addComponent<Nevada>();
    n.alto = alto;
    Azar azar(2024);
    for (int i = 0; i < cuantos; ++i) {
        GameObject& o = engine.createObject("Copo", &raiz);
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = spriteCopo();
        // One flake in four is near: larger and drawn at `delante`.
        const bool cerca = i % 4 == 0;
        r.sortingOrder = cerca ? delante : detras;
        const float escala = cerca ? azar.entre(1.1f, 1.6f) : azar.entre(0.5f, 1.0f);
        o.transform().setLocalScale({escala, escala, 1});
        // The order of these draws decides the snow's pattern. Speed is multiplied by scale, so
        // larger flakes tend to fall faster.
        n.copos.push_back({o.handle(), azar.entre(-ancho * 0.5f, ancho * 0.5f),
                           azar.entre(-alto * 0.5f, alto * 0.5f), azar.entre(0.8f, 1.8f) * escala,
                           azar.entre(0.1f, 0.4f), azar.entre(0, 6.28f)});
    }
    // Puts the flakes in place at once instead of leaving them at the origin until the first
    // update.
    n.update();
    return n;
}

}  // namespace bc
