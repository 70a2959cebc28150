#include "stage/BolaDiscoteca.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/render/SpriteRenderer.h"
#include "stage/ArteEscenario.h"
#include "stage/Destellos.h"
#include "stage/Dibujo.h"
#include "stage/FuncionRotacion.h"

namespace bc {

namespace {

constexpr float kPixeles = 100.0f;  // per unit: the ball is small, drawn crisp
constexpr int kLado = 136;          // the ball's and the star's picture, square
constexpr float kRadio = 62.0f;     // in pixels
// Over the background and behind the snow (from -50) and the dancers (from 0).
constexpr int kOrden = -61;

Color mezcla(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The same made-up number for a facet and its mirror twin.
float variacion(int fila, int columna) {
    const float s =
        std::sin(static_cast<float>(fila) * 12.9898f + static_cast<float>(columna) * 78.233f) *
        43758.5453f;
    return s - std::floor(s);
}

// The whole picture as a sprite, its pivot at the centre.
std::shared_ptr<Sprite> centrado(const Dibujo& d, const char* nombre) {
    return Sprite::create(d.textura(nombre),
                          {0, 0, static_cast<float>(d.ancho()), static_cast<float>(d.alto())},
                          {0.5f, 0.5f}, kPixeles);
}

std::shared_ptr<Sprite> spriteBola() {
    static std::shared_ptr<Sprite> s;
    if (s) return s;
    Dibujo d(kLado, kLado);
    const Vector2 c(kLado * 0.5f, kLado * 0.5f);
    d.circulo(c, kRadio + 2.5f, Color(0.13f, 0.12f, 0.2f));
    d.circulo(c, kRadio, Color(0.3f, 0.31f, 0.42f));  // the grout between the mirrors
    // Rows of facets by latitude, columns by longitude over the half we see:
    // each facet as wide as the sphere shows it. Lit from above; a column and
    // its mirror twin share a shade, so the ball reads the same both ways.
    constexpr int kFilas = 10, kColumnas = 12;
    const Color sombra(0.42f, 0.45f, 0.6f), luz(0.95f, 0.96f, 1.0f);
    const Color tintes[] = {{1, 0.55f, 0.8f}, {0.5f, 0.85f, 1}, {1, 0.88f, 0.5f}};
    for (int i = 0; i < kFilas; ++i) {
        const float f0 = -kPi / 2 + kPi * static_cast<float>(i) / kFilas;
        const float f1 = f0 + kPi / kFilas, fm = (f0 + f1) * 0.5f;
        const float y0 = kRadio * std::sin(f0), y1 = kRadio * std::sin(f1);
        const float ancho = kRadio * std::cos(fm);
        for (int j = 0; j < kColumnas; ++j) {
            const float t0 = -kPi / 2 + kPi * static_cast<float>(j) / kColumnas;
            const float t1 = t0 + kPi / kColumnas;
            const float x0 = ancho * std::sin(t0), x1 = ancho * std::sin(t1);
            const float hx = (x1 - x0) * 0.5f - 0.9f, hy = (y1 - y0) * 0.5f - 0.9f;
            if (hx < 0.8f || hy < 0.8f) continue;
            const int gemela = std::min(j, kColumnas - 1 - j);
            const float v = variacion(i, gemela);
            const float centro = std::cos((t0 + t1) * 0.5f);  // 1 facing us, 0 at the rim
            const float brillo =
                0.1f + 0.5f * (std::sin(fm) + 1) * 0.5f + 0.3f * centro + 0.3f * (v - 0.5f);
            Color color = mezcla(sombra, luz, std::clamp(brillo, 0.0f, 1.0f));
            if (v > 0.86f)
                color = luz;  // a mirror catching a spotlight
            else if (v < 0.18f)
                color = mezcla(color, tintes[(i + gemela) % 3], 0.6f);
            d.caja({c.x + (x0 + x1) * 0.5f, c.y + (y0 + y1) * 0.5f}, hx, hy, 0.8f, color);
        }
    }
    d.elipse({c.x, c.y + kRadio * 0.55f}, kRadio * 0.45f, kRadio * 0.22f, Color(1, 1, 1, 0.22f));
    d.caja({c.x, c.y + kRadio + 1}, 7, 4, 1.5f, Color(0.55f, 0.56f, 0.62f));  // where it hangs
    return s = centrado(d, "bola_discoteca");
}

std::shared_ptr<Sprite> spriteEstrella() {
    static std::shared_ptr<Sprite> s;
    if (s) return s;
    Dibujo d(kLado, kLado);
    const Vector2 c(kLado * 0.5f, kLado * 0.5f - 4);  // five points: a little more below the centre
    d.estrella(c, kRadio + 4, 5, 0, Color(0.55f, 0.32f, 0.05f));
    d.estrella(c, kRadio, 5, 0, Color(1, 0.78f, 0.18f));
    d.estrella(c, kRadio * 0.55f, 5, 0, Color(1, 0.92f, 0.55f));
    d.circulo({c.x, c.y + kRadio * 0.1f}, kRadio * 0.12f, Color(1, 1, 0.9f));
    d.caja({c.x, c.y + kRadio + 5}, 4, 4, 1.5f, Color(0.55f, 0.32f, 0.05f));  // where it hangs
    return s = centrado(d, "estrella_navidad");
}

// The string, a thin line one unit long from its bottom end.
std::shared_ptr<Sprite> spriteCordel() {
    static std::shared_ptr<Sprite> s;
    if (s) return s;
    Dibujo d(8, 100);
    d.caja({4, 50}, 1.5f, 50, 0, Color(0.82f, 0.82f, 0.9f, 0.9f));
    s = Sprite::create(d.textura("cordel"), {0, 0, 8, 100}, {0.5f, 0}, kPixeles);
    return s;
}

std::shared_ptr<Sprite> spriteDestello() {
    static std::shared_ptr<Sprite> s;
    if (s) return s;
    Dibujo d(48, 48);
    d.circulo({24, 24}, 11, Color(1, 1, 1, 0.35f));
    d.estrella({24, 24}, 23, 4, 0, Color(1, 1, 1, 0.6f));
    d.estrella({24, 24}, 14, 4, 0, Color(1, 1, 1));
    return s = centrado(d, "destello");
}

void dibujar(GameObject& o, std::shared_ptr<Sprite> sprite, int orden) {
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.sortingOrder = orden;
}

}  // namespace

GameObject& crearBolaDiscoteca(Engine& e, bool navidad) {
    GameObject& bola = e.createObject(navidad ? "EstrellaNavidad" : "BolaDiscoteca");
    bola.transform().setPosition({0, kAlturaBola, kFondoBola});
    dibujar(bola, navidad ? spriteEstrella() : spriteBola(), kOrden);
    bola.addComponent<FuncionRotacion>();

    // From the top of the picture to past the top of the view, behind the frame.
    const float arriba = kLado * 0.5f / kPixeles - 0.05f;
    GameObject& cordel = e.createObject("Cordel", &bola);
    cordel.transform().setLocalPosition({0, arriba, 0});
    cordel.transform().setLocalScale({1, kAltoEscena * 0.5f + 1 - kAlturaBola - arriba, 1});
    dibujar(cordel, spriteCordel(), kOrden - 1);

    GameObject& grupo = e.createObject("Destellos", &bola);
    Destellos& destellos = grupo.addComponent<Destellos>();
    const Vector2 sitios[] = {{-0.3f, 0.25f}, {0.22f, -0.18f}, {0.05f, 0.42f}, {-0.12f, -0.38f}};
    const Vector2 puntas[] = {{0, 0.6f}, {-0.55f, 0.16f}, {0.34f, -0.5f}, {0.1f, 0.05f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& o = e.createObject("Destello", &grupo);
        const Vector2 p = navidad ? puntas[i] : sitios[i];
        o.transform().setLocalPosition({p.x, p.y, 0});
        dibujar(o, spriteDestello(), kOrden + 1);
        destellos.destellos.push_back({o.handle(), static_cast<float>(i) * 0.25f});
    }
    destellos.update();
    return bola;
}

}  // namespace bc
