/*
 * Paints the stage backgrounds and picture frames into bitmaps and wraps each one as a sprite
 * pivoted at its centre. fondoBaile draws a background the first time its dance is asked for,
 * while marcosBaile draws all eight frames on its first call; function statics then keep the
 * sprites. A background is painted back to front, so the order of calls in dibujarFondo decides
 * what covers what. A frame starts as a filled panel with its window cut out, and its ornaments go
 * on afterwards. Coordinates are drawing units with y growing upward, scaled to pixels by the
 * canvas.
 */
#include "stage/ArteEscenario.h"

#include <array>
#include <cmath>

#include "stage/Dibujo.h"

namespace bc {

namespace {

// The art is written in small units and drawn at the recording's size, half
// the design's: a picture drawn at its own size on the recording is the
// cheapest to draw every frame.
constexpr int kAncho = 270, kAlto = 480;  // backgrounds, in drawing units
// Frames lay 360 x 640 units over the same picture, so a unit is 540 / 360 = 1.5 pixels here
// against 540 / 270 = 2 in a background. Coordinates can't move between the two without rescaling.
constexpr int kAnchoMarco = 360, kAltoMarco = 640;
constexpr int kPixAncho = 540, kPixAlto = 960;

struct Paleta {
    Color abajo, arriba, suelo, luz;
};

// Takes the stage, 1 to 4, not the dance number; stage 1 gets the default colours. The braces fill
// abajo, arriba, suelo and luz by position, so the order of the fields matters.
Paleta paletaDe(int base) {
    switch (base) {
        case 2:
            return {
                {0.95f, 0.4f, 0.55f}, {0.38f, 0.12f, 0.55f}, {0.55f, 0.2f, 0.5f}, {1, 0.9f, 0.5f}};
        case 3:
            return {{0.45f, 0.05f, 0.08f},
                    {0.06f, 0.04f, 0.1f},
                    {0.18f, 0.16f, 0.2f},
                    {1, 0.45f, 0.2f}};
        case 4:
            return {
                {1.0f, 0.72f, 0.55f}, {0.95f, 0.45f, 0.62f}, {0.9f, 0.55f, 0.6f}, {1, 1, 0.85f}};
        default:
            return {{0.2f, 0.25f, 0.55f},
                    {0.05f, 0.06f, 0.2f},
                    {0.45f, 0.28f, 0.18f},
                    {1, 0.95f, 0.7f}};
    }
}

// Each beam is two triangles sharing a diagonal, 12 units wide at the top and 80 at y = 60. They
// meet without overlapping, since at alpha 0.12 an overlap would show as a brighter patch. The
// lower ends are pulled in to 40% of their distance from the centre: three beams have tops at x =
// 45, 135 and 225 and lower ends at 99, 135 and 171.
void focos(Dibujo& d, const Paleta& p, int cuantos) {
    for (int i = 0; i < cuantos; ++i) {
        const float x = kAncho * (static_cast<float>(i) + 0.5f) / static_cast<float>(cuantos);
        const float abajoX = kAncho * 0.5f + (x - kAncho * 0.5f) * 0.4f;
        Color luz = p.luz;
        luz.a = 0.12f;
        d.triangulo({x - 6, kAlto + 4}, {x + 6, kAlto + 4}, {abajoX - 40, 60}, luz);
        d.triangulo({x + 6, kAlto + 4}, {abajoX + 40, 60}, {abajoX - 40, 60}, luz);
    }
}

// The floor ellipse is centred at y = 20, so its lower part falls outside the picture. It peaks at
// 20 + 110 = 130 and covers the feet of the piano in decorado, whose legs reach down to 112.
void suelo(Dibujo& d, const Paleta& p, bool nieve) {
    d.elipse({kAncho * 0.5f, 20}, kAncho * 0.9f, 110, p.suelo);
    Color brillo = p.luz;
    brillo.a = 0.18f;
    d.elipse({kAncho * 0.5f, 40}, kAncho * 0.5f, 50, brillo);
    if (nieve) {
        d.elipse({kAncho * 0.5f, 0}, kAncho * 0.95f, 70, Color(0.95f, 0.97f, 1.0f));
        d.elipse({kAncho * 0.15f, 55}, 50, 18, Color(0.95f, 0.97f, 1.0f));
        d.elipse({kAncho * 0.85f, 50}, 60, 20, Color(0.95f, 0.97f, 1.0f));
    }
}

void notas(Dibujo& d, Azar& azar, Color c, int cuantas) {
    for (int i = 0; i < cuantas; ++i) {
        const Vector2 p(azar.entre(10, kAncho - 10), azar.entre(190, kAlto - 20));
        const float s = azar.entre(5, 9);
        d.elipse(p, s, s * 0.75f, c);
        d.capsula({p.x + s * 0.85f, p.y}, {p.x + s * 0.85f, p.y + s * 3.2f}, 1.2f, c);
        d.capsula({p.x + s * 0.85f, p.y + s * 3.2f}, {p.x + s * 2.0f, p.y + s * 2.4f}, 1.4f, c);
    }
}

void confeti(Dibujo& d, Azar& azar, int cuantos) {
    const Color colores[] = {
        {1, 0.82f, 0.25f}, {0.18f, 0.77f, 0.71f}, {1, 0.36f, 0.55f}, {0.45f, 0.6f, 1}, {1, 1, 1}};
    for (int i = 0; i < cuantos; ++i) {
        const Vector2 p(azar.entre(0, kAncho), azar.entre(120, kAlto));
        const float a = azar.entre(0, 6.28f), l = azar.entre(3, 6);
        Color c = colores[i % 5];
        c.a = 0.85f;
        d.capsula({p.x - std::cos(a) * l, p.y - std::sin(a) * l},
                  {p.x + std::cos(a) * l, p.y + std::sin(a) * l}, 1.6f, c);
    }
}

void decorado(Dibujo& d, int base, Azar& azar) {
    switch (base) {
        case 1: {  // the jazz club: a grand piano at the back, notes in the air
            const Color negro(0.05f, 0.04f, 0.08f);
            d.elipse({60, 175}, 55, 22, negro);
            d.caja({60, 150}, 50, 6, 3, negro);
            for (float x : {20.0f, 95.0f}) d.caja({x, 130}, 3, 18, 1, negro);
            d.caja({62, 158}, 40, 4, 1, Color(0.95f, 0.95f, 0.9f));
            notas(d, azar, Color(1, 0.95f, 0.75f, 0.45f), 10);
            break;
        }
        case 2: {  // the party: confetti (its mirror ball hangs over every stage)
            confeti(d, azar, 70);
            break;
        }
        case 3: {  // rock: amplifiers on both sides, bolts of light
            for (float x : {30.0f, kAncho - 30.0f}) {
                d.caja({x, 170}, 26, 42, 3, Color(0.08f, 0.07f, 0.09f));
                d.circulo({x, 180}, 15, Color(0.2f, 0.2f, 0.22f));
                d.circulo({x, 145}, 8, Color(0.2f, 0.2f, 0.22f));
            }
            for (int i = 0; i < 2; ++i) {
                const float x = i == 0 ? 70.0f : kAncho - 70.0f;
                const Color rayo(1, 0.85f, 0.2f, 0.75f);
                d.triangulo({x, 440}, {x - 14, 395}, {x + 4, 400}, rayo);
                d.triangulo({x + 4, 405}, {x - 8, 360}, {x + 14, 405}, rayo);
            }
            break;
        }
        case 4: {  // the love song: a sunset and floating hearts
            d.circulo({kAncho * 0.5f, 210}, 70, Color(1, 0.9f, 0.6f, 0.55f));
            for (int i = 0; i < 16; ++i)
                d.corazon({azar.entre(10, kAncho - 10), azar.entre(200, kAlto - 10)},
                          azar.entre(5, 12), Color(1, 1, 1, azar.entre(0.25f, 0.6f)));
            break;
        }
    }
}

void navidad(Dibujo& d, Azar& azar) {
    // A tree on the right, lights across the top, snow falling.
    const Vector2 base(kAncho - 38, 95);
    const Color verde(0.1f, 0.45f, 0.25f);
    d.caja({base.x, base.y - 6}, 6, 10, 1, Color(0.4f, 0.25f, 0.15f));
    // The tiers are 30 units apart and 48 high, so each overlaps the one below by 18 and no gap
    // shows. The last tip is at base.y + 60 + 48 = base.y + 108, the height given to the star
    // below, so changing the tiers means moving the star.
    for (int i = 0; i < 3; ++i) {
        const float y = base.y + static_cast<float>(i) * 30, w = 34 - static_cast<float>(i) * 8;
        d.triangulo({base.x - w, y}, {base.x + w, y}, {base.x, y + 48}, verde);
    }
    d.estrella({base.x, base.y + 108}, 9, 5, 0, Color(1, 0.85f, 0.2f));
    const Color bolas[] = {{0.9f, 0.15f, 0.2f}, {1, 0.85f, 0.2f}, {0.3f, 0.6f, 1}};
    for (int i = 0; i < 9; ++i)
        d.circulo({base.x + azar.entre(-22, 22), base.y + azar.entre(8, 80)}, 2.6f, bolas[i % 3]);
    // Thirteen bulbs cross the full width, 22.5 units apart. The i % 4 makes the string sag in
    // repeated swags: y is 462 at i = 0, about 455 at 1, 452 at 2, about 455 at 3 and 462 again at
    // 4.
    for (int i = 0; i <= 12; ++i) {
        const float x = kAncho * static_cast<float>(i) / 12.0f;
        const float y = kAlto - 18 - 10 * std::sin(3.14159265f * static_cast<float>(i % 4) / 4.0f);
        d.circulo({x, y}, 3.2f, bolas[i % 3]);
        d.circulo({x, y}, 6, Color(bolas[i % 3].r, bolas[i % 3].g, bolas[i % 3].b, 0.25f));
    }
    for (int i = 0; i < 45; ++i)
        d.copo({azar.entre(0, kAncho), azar.entre(60, kAlto)}, azar.entre(2, 4.5f),
               Color(1, 1, 1, 0.8f));
}

std::shared_ptr<Sprite> dibujarFondo(int n) {
    // Dances 5 to 8 reuse stages 1 to 4: n = 6 gives (6 - 1) % 4 + 1 = 2, the party.
    const int base = (n - 1) % 4 + 1;
    const bool esNavidad = n > 4;
    Paleta p = paletaDe(base);
    if (esNavidad) {  // the same stage on a winter night
        p.arriba = {p.arriba.r * 0.5f, p.arriba.g * 0.55f, p.arriba.b * 0.8f + 0.15f};
        p.abajo = {p.abajo.r * 0.6f + 0.1f, p.abajo.g * 0.6f + 0.15f, p.abajo.b * 0.6f + 0.3f};
    }
    Dibujo d(kPixAncho, kPixAlto);
    d.escalar(static_cast<float>(kPixAncho) / kAncho);
    d.degradado(p.abajo, p.arriba);
    // One generator, seeded with the dance number, serves decorado and then navidad. An extra draw
    // in a stage's scenery therefore also shifts the baubles and snow of its Christmas version.
    Azar azar(static_cast<std::uint32_t>(n));
    focos(d, p, base == 3 ? 4 : 3);
    decorado(d, base, azar);
    suelo(d, p, esNavidad);
    // This has to follow suelo: the trunk stands at y = 79 to 99, and the floor, which reaches
    // about 120 there, would hide it.
    if (esNavidad) navidad(d, azar);
    auto t = d.textura("fondo_baile" + std::to_string(n));
    // At 540 / 10.8 = 50 pixels per unit, the 540 x 960 picture measures exactly 10.8 x 19.2
    // units.
    return Sprite::create(t, {0, 0, static_cast<float>(kPixAncho), static_cast<float>(kPixAlto)},
                          {0.5f, 0.5f}, static_cast<float>(kPixAncho) / kAnchoEscena);
}

// A frame: a border of `grosor` drawing units in `color`, rounded inside (at
// most kBordeMarco of the width), and its ornaments.
Dibujo bordeMarco(Color color, Color filo, float grosor) {
    Dibujo d(kPixAncho, kPixAlto);
    d.escalar(static_cast<float>(kPixAncho) / kAnchoMarco);
    d.caja({kAnchoMarco * 0.5f, kAltoMarco * 0.5f}, kAnchoMarco * 0.5f, kAltoMarco * 0.5f, 0, filo);
    d.caja({kAnchoMarco * 0.5f, kAltoMarco * 0.5f}, kAnchoMarco * 0.5f - 3, kAltoMarco * 0.5f - 3,
           6, color);
    // The window is cut after both boxes because they fill the middle too; cutting earlier would
    // let them paint it over.
    d.recortar({kAnchoMarco * 0.5f, kAltoMarco * 0.5f}, kAnchoMarco * 0.5f - grosor,
               kAltoMarco * 0.5f - grosor, 26);
    return d;
}

// Points spaced along the border's middle line.
template <class F>
void alrededor(float margen, int porLado, F f) {
    const float w = kAnchoMarco - 2 * margen, h = kAltoMarco - 2 * margen;
    // Picks the count for the tall sides that comes closest to the spacing of the short ones: with
    // margen 15 and porLado 8, w is 330 and h is 610, so 8 * 610 / 330 = 14.8 rounds to 15.
    const int enAlto = static_cast<int>(std::lround(porLado * h / w));
    for (int i = 0; i < porLado; ++i) {
        // The half step puts each point in the middle of its share of the side, so the corners
        // stay empty and the two directions don't collide there.
        const float x = margen + w * (static_cast<float>(i) + 0.5f) / static_cast<float>(porLado);
        f(Vector2(x, margen), i);
        // The opposite side gets i + 1, so facing ornaments differ when f chooses by i % 2. The
        // index can reach porLado or enAlto, so f has to wrap it before using it on a table, as
        // the party frame does with i % 4.
        f(Vector2(x, kAltoMarco - margen), i + 1);
    }
    for (int i = 0; i < enAlto; ++i) {
        const float y = margen + h * (static_cast<float>(i) + 0.5f) / static_cast<float>(enAlto);
        f(Vector2(margen, y), i);
        f(Vector2(kAnchoMarco - margen, y), i + 1);
    }
}

std::shared_ptr<Sprite> dibujarMarco(int k) {
    // Nothing is drawn on this 1 x 1 canvas: each case first replaces it with a panel from
    // bordeMarco. The lambdas capture d by reference and are made after that, so they paint the
    // panel.
    Dibujo d(1, 1);
    Azar azar(static_cast<std::uint32_t>(100 + k));
    switch (k) {
        case 0: {  // gold, with corner rosettes
            d = bordeMarco({0.85f, 0.65f, 0.2f}, {0.45f, 0.3f, 0.08f}, 26);
            alrededor(13, 9, [&](Vector2 p, int) { d.circulo(p, 3, Color(1, 0.9f, 0.55f)); });
            for (float x : {16.0f, kAnchoMarco - 16.0f})
                for (float y : {16.0f, kAltoMarco - 16.0f}) {
                    d.circulo({x, y}, 16, Color(0.45f, 0.3f, 0.08f));
                    d.estrella({x, y}, 14, 8, 0, Color(1, 0.85f, 0.4f));
                }
            break;
        }
        case 1: {  // party: a purple band full of confetti
            d = bordeMarco({0.45f, 0.2f, 0.7f}, {0.2f, 0.08f, 0.32f}, 30);
            const Color colores[] = {
                {1, 0.82f, 0.25f}, {0.18f, 0.77f, 0.71f}, {1, 0.36f, 0.55f}, {1, 1, 1}};
            alrededor(15, 14, [&](Vector2 p, int i) {
                const float a = azar.entre(0, 6.28f);
                d.capsula({p.x - std::cos(a) * 6, p.y - std::sin(a) * 6},
                          {p.x + std::cos(a) * 6, p.y + std::sin(a) * 6}, 2.5f, colores[i % 4]);
            });
            break;
        }
        case 2: {  // hearts on pink
            d = bordeMarco({1, 0.6f, 0.72f}, {0.75f, 0.2f, 0.4f}, 30);
            alrededor(15, 8, [&](Vector2 p, int i) {
                d.corazon(p, 12, i % 2 ? Color(0.9f, 0.15f, 0.35f) : Color(1, 1, 1));
            });
            break;
        }
        case 3: {  // stars on night blue
            d = bordeMarco({0.12f, 0.15f, 0.45f}, {0.05f, 0.06f, 0.2f}, 30);
            alrededor(15, 8, [&](Vector2 p, int i) {
                d.estrella(p, i % 2 ? 10.0f : 7.0f, 5, 0, Color(1, 0.88f, 0.3f));
            });
            break;
        }
        case 4: {  // snow: icy blue with snowflakes
            d = bordeMarco({0.75f, 0.88f, 1.0f}, {0.35f, 0.55f, 0.8f}, 30);
            alrededor(15, 8,
                      [&](Vector2 p, int i) { d.copo(p, i % 2 ? 10.0f : 7.0f, Color(1, 1, 1)); });
            break;
        }
        case 5: {  // holly: green band, leaves and red berries
            d = bordeMarco({0.1f, 0.45f, 0.22f}, {0.04f, 0.22f, 0.1f}, 30);
            alrededor(15, 7, [&](Vector2 p, int) {
                d.elipse({p.x - 6, p.y}, 8, 4, Color(0.2f, 0.65f, 0.3f));
                d.elipse({p.x + 6, p.y}, 8, 4, Color(0.2f, 0.65f, 0.3f));
                d.circulo({p.x, p.y + 3}, 3.5f, Color(0.9f, 0.1f, 0.15f));
                d.circulo({p.x + 3, p.y - 2}, 3.5f, Color(0.9f, 0.1f, 0.15f));
            });
            break;
        }
        case 6: {  // rainbow bands
            d = bordeMarco({1, 1, 1}, {0.5f, 0.5f, 0.55f}, 30);
            const Color bandas[] = {{0.95f, 0.25f, 0.3f},
                                    {1, 0.6f, 0.2f},
                                    {1, 0.88f, 0.25f},
                                    {0.3f, 0.75f, 0.4f},
                                    {0.3f, 0.55f, 0.95f}};
            for (int i = 0; i < 5; ++i) {
                // The centre lines fall 4, 9, 14, 19 and 24 units from the edge and each band is 2
                // * 2.5 = 5 thick, so neighbours touch and the last ends at 26.5, inside the
                // 30-unit border. Shortening every bar by m at both ends makes the four sides meet
                // at the corners.
                const float m = 4 + static_cast<float>(i) * 5;
                d.caja({kAnchoMarco * 0.5f, m}, kAnchoMarco * 0.5f - m, 2.5f, 1, bandas[i]);
                d.caja({kAnchoMarco * 0.5f, kAltoMarco - m}, kAnchoMarco * 0.5f - m, 2.5f, 1,
                       bandas[i]);
                d.caja({m, kAltoMarco * 0.5f}, 2.5f, kAltoMarco * 0.5f - m, 1, bandas[i]);
                d.caja({kAnchoMarco - m, kAltoMarco * 0.5f}, 2.5f, kAltoMarco * 0.5f - m, 1,
                       bandas[i]);
            }
            d.recortar({kAnchoMarco * 0.5f, kAltoMarco * 0.5f}, kAnchoMarco * 0.5f - 30,
                       kAltoMarco * 0.5f - 30, 26);
            break;
        }
        default: {  // dressing-room bulbs
            d = bordeMarco({0.2f, 0.18f, 0.22f}, {0.08f, 0.07f, 0.09f}, 30);
            alrededor(15, 7, [&](Vector2 p, int) {
                d.circulo(p, 10, Color(1, 0.9f, 0.5f, 0.35f));
                d.circulo(p, 6, Color(1, 0.97f, 0.8f));
            });
            break;
        }
    }
    // The names must keep the order of the cases above and of nombresMarcos(). The default case
    // would accept any other k, but this table only has entries for 0 to 7, the range marcosBaile
    // passes.
    static const char* const nombres[] = {"marco_oro",       "marco_fiesta",   "marco_corazones",
                                          "marco_estrellas", "marco_nieve",    "marco_acebo",
                                          "marco_arcoiris",  "marco_bombillas"};
    auto t = d.textura(nombres[k]);
    return Sprite::create(t, {0, 0, static_cast<float>(kPixAncho), static_cast<float>(kPixAlto)},
                          {0.5f, 0.5f}, static_cast<float>(kPixAncho) / kAnchoEscena);
}

}  // namespace

// The slot is worked out first and the drawing goes by the slot, so n = 0 or n = 9 shares dance
// 1's picture instead of making another. f is a reference into the array, so assigning to it fills
// the cache.
std::shared_ptr<Sprite> fondoBaile(int n) {
    static std::array<std::shared_ptr<Sprite>, 8> fondos;
    const int i = (n >= 1 && n <= 8) ? n - 1 : 0;
    auto& f = fondos[static_cast<std::size_t>(i)];
    if (!f) f = dibujarFondo(i + 1);
    return f;
}

const std::vector<std::string>& nombresMarcos() {
    static const std::vector<std::string> nombres = {
        "marco_oro",   "marco_fiesta", "marco_corazones", "marco_estrellas",
        "marco_nieve", "marco_acebo",  "marco_arcoiris",  "marco_bombillas"};
    return nombres;
}

// The vector is filled once and not changed afterwards, so the returned reference stays valid.
// Asking for a single frame still draws all eight the first time.
const std::vector<std::shared_ptr<Sprite>>& marcosBaile() {
    static std::vector<std::shared_ptr<Sprite>> marcos;
    if (marcos.empty()) {
        for (int k = 0; k < 8; ++k) marcos.push_back(dibujarMarco(k));
    }
    return marcos;
}

}  // namespace bc
