/*
 * Dresses a dancer and draws it as separate sprites, one for each kind of body part. vestuarioDe
 * turns a dance number and a dancer index into a garment and colours; piezasDe turns that outfit
 * into sprites, drawing them on first use and returning the cached set for an equal outfit
 * afterwards. The part helpers paint back to front, usually a larger dark shape first and then the
 * coloured one, so that the uncovered rim becomes the outline. Each sprite carries its own pivot
 * and the scale kP, so its parts keep the proportions given in units.
 */
#include "stage/ArteBailarin.h"

#include <map>
#include <string>
#include <tuple>

#include "stage/Dibujo.h"

namespace bc {

namespace {

using namespace medidas;
// Shape sizes below are written in units and multiplied by kP to get pixels; kBorde and the small
// spare margins are already pixels.
constexpr float kP = kPixelesPorUnidad;
constexpr Color kTinta{0.13f, 0.07f, 0.22f, 1.0f};  // outlines
constexpr float kBorde = 3.0f;                      // outline width, pixels

// A positive k moves each channel that fraction of the way to 1, a negative one scales it down:
// 0.2 becomes 0.4 with k = 0.25 and 0.15 with k = -0.25. Alpha is kept. Channels stay within 0 to
// 1 as long as k is between -1 and 1.
Color mas(Color c, float k) {  // lighter (k > 0) or darker
    auto f = [k](float v) { return k > 0 ? v + (1 - v) * k : v * (1 + k); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// A limb segment drawn downward from its joint at the top centre.
std::shared_ptr<Sprite> segmento(const std::string& nombre, float largoU, float grosorU,
                                 Color color, Color puño = Color(0, 0, 0, 0)) {
    // The rounded ends reach half a thickness past each joint, hence largoU + grosorU in the
    // height. The outline and 2 spare pixels are added on every side.
    const float w = grosorU * kP + 2 * kBorde + 4, h = (largoU + grosorU) * kP + 2 * kBorde + 4;
    Dibujo d(static_cast<int>(w), static_cast<int>(h));
    const float cx = d.ancho() * 0.5f, r = grosorU * kP * 0.5f;
    // `a` is the upper joint, placed so that its rounded end and outline just fit under the top
    // margin; `b` is the lower joint, exactly largoU units below.
    const Vector2 a(cx, d.alto() - kBorde - 2 - r), b(cx, a.y - largoU * kP);
    d.capsula(a, b, r + kBorde, kTinta);
    d.capsula(a, b, r, color);
    d.capsula({a.x - r * 0.35f, a.y}, {b.x - r * 0.35f, b.y}, r * 0.25f, mas(color, 0.25f));
    // The default puño has zero alpha, which means no cuff.
    if (puño.a > 0) d.caja({cx, b.y + r * 0.2f}, r + 1, r * 0.35f, r * 0.2f, puño);
    // The pivot is the upper joint as a fraction of the real canvas height, so the segment turns
    // about the centre of its rounded end and not about the image's edge.
    const float pivoteY = a.y / static_cast<float>(d.alto());
    return Sprite::create(d.textura(nombre),
                          {0, 0, static_cast<float>(d.ancho()), static_cast<float>(d.alto())},
                          {0.5f, pivoteY}, kP);
}

// The pivot is above the centre of the circle, so the hand hangs from the wrist.
std::shared_ptr<Sprite> mano(const std::string& nombre, Color piel) {
    const int s = static_cast<int>(0.5f * kP + 2 * kBorde + 4);
    Dibujo d(s, s);
    const Vector2 c(s * 0.5f, s * 0.5f);
    d.circulo(c, 0.22f * kP + kBorde, kTinta);
    d.circulo(c, 0.22f * kP, piel);
    d.circulo({c.x - 0.07f * kP, c.y + 0.07f * kP}, 0.07f * kP, mas(piel, 0.3f));
    return Sprite::create(d.textura(nombre), {0, 0, static_cast<float>(s), static_cast<float>(s)},
                          {0.5f, 0.7f}, kP);
}

// The pivot lies left of and above the shoe's centre (0.4 against 0.55 of the width), so the toe
// extends to the right of the ankle.
std::shared_ptr<Sprite> pie(const std::string& nombre, Color zapato) {
    const int w = static_cast<int>(0.7f * kP + 2 * kBorde + 4), h = static_cast<int>(0.4f * kP);
    Dibujo d(w, h);
    const Vector2 c(w * 0.55f, h * 0.42f);
    d.elipse(c, 0.3f * kP + kBorde, 0.14f * kP + kBorde, kTinta);
    d.elipse(c, 0.3f * kP, 0.14f * kP, zapato);
    d.elipse({c.x + 0.08f * kP, c.y + 0.05f * kP}, 0.1f * kP, 0.04f * kP, mas(zapato, 0.35f));
    return Sprite::create(d.textura(nombre), {0, 0, static_cast<float>(w), static_cast<float>(h)},
                          {0.4f, 0.8f}, kP);
}

std::shared_ptr<Sprite> torso(const std::string& nombre, const Vestuario& v) {
    const int w = static_cast<int>(1.8f * kP), h = static_cast<int>((kTorso + 0.9f) * kP);
    Dibujo d(w, h);
    // Heights in this drawing are measured from `base`, which is also the pivot. The 0.6 unit kept
    // below it makes room for the skirt, whose hem falls 0.5 unit under the hips.
    const float cx = w * 0.5f, base = 0.6f * kP;  // the hips' joint above the bottom
    const float hombros = kHombroY * kP + base;
    // Both boxes are drawn in one colour per call, so the whole outline is down before any shirt
    // colour. Outlining and filling box by box would leave a dark line across the body where they
    // overlap.
    auto cuerpo = [&](float crece, Color c) {
        // A rounded trapezoid: a box for the chest over a narrower one for the waist.
        d.caja({cx, base + 0.95f * kP}, 0.62f * kP + crece, 0.62f * kP + crece, 0.3f * kP, c);
        d.caja({cx, base + 0.25f * kP}, 0.5f * kP + crece, 0.35f * kP + crece, 0.2f * kP, c);
    };
    cuerpo(kBorde, kTinta);
    cuerpo(0, v.camisa);
    switch (v.prenda) {
        case Prenda::Estrella:
            d.estrella({cx, base + 0.95f * kP}, 0.28f * kP, 5, 0, Color(1, 1, 1, 0.95f));
            break;
        case Prenda::Vestido: {  // a skirt flaring from the waist over the hips
            // Two triangles sharing the diagonal ai-bd make up the trapezoid; `crece` pushes its
            // corners outwards for the outline pass.
            auto falda = [&](float crece, Color c) {
                const Vector2 ai(cx - 0.45f * kP - crece, base + 0.3f * kP + crece);
                const Vector2 ad(cx + 0.45f * kP + crece, base + 0.3f * kP + crece);
                const Vector2 bi(cx - 0.8f * kP - crece, base - 0.5f * kP - crece);
                const Vector2 bd(cx + 0.8f * kP + crece, base - 0.5f * kP - crece);
                d.triangulo(ai, bi, bd, c);
                d.triangulo(ai, bd, ad, c);
            };
            falda(kBorde, kTinta);
            falda(0, v.camisa);
            d.caja({cx, base + 0.3f * kP}, 0.47f * kP, 0.06f * kP, 0.03f * kP,
                   mas(v.camisa, -0.25f));
            d.circulo({cx, base + 1.0f * kP}, 0.12f * kP, Color(1, 1, 1, 0.9f));
            break;
        }
        case Prenda::Rayas:
            // The stripes are centred 0.2, 0.53, 0.86 and 1.19 units above the hips.
            for (int i = 0; i < 4; ++i)
                d.caja({cx, base + (0.2f + 0.33f * static_cast<float>(i)) * kP}, 0.58f * kP,
                       0.06f * kP, 0.03f * kP, mas(v.camisa, 0.45f));
            break;
        case Prenda::PapaNoel:
            d.caja({cx, base + 0.05f * kP}, 0.52f * kP, 0.12f * kP, 0.05f * kP, kTinta);
            d.caja({cx, base + 0.05f * kP}, 0.16f * kP, 0.1f * kP, 0.03f * kP,
                   Color(1.0f, 0.82f, 0.25f));
            d.caja({cx, base + 0.8f * kP}, 0.1f * kP, 0.62f * kP, 0.05f * kP, Color(1, 1, 1));
            break;
        case Prenda::Elfo:
            d.triangulo({cx - 0.62f * kP, hombros - 0.1f * kP},
                        {cx + 0.62f * kP, hombros - 0.1f * kP}, {cx, hombros - 0.55f * kP},
                        Color(0.9f, 0.2f, 0.25f));
            d.caja({cx, base + 0.05f * kP}, 0.5f * kP, 0.1f * kP, 0.05f * kP, kTinta);
            break;
        case Prenda::Reno:
            for (int i = 0; i < 3; ++i)
                d.copo({cx + (static_cast<float>(i) - 1) * 0.38f * kP, base + 1.15f * kP},
                       0.12f * kP, Color(1, 1, 1, 0.9f));
            d.caja({cx, base + 0.6f * kP}, 0.6f * kP, 0.07f * kP, 0.03f * kP,
                   Color(0.9f, 0.2f, 0.25f));
            break;
    }
    d.elipse({cx, hombros + 0.05f * kP}, 0.2f * kP, 0.1f * kP, mas(v.piel, -0.15f));  // neck
    return Sprite::create(d.textura(nombre), {0, 0, static_cast<float>(w), static_cast<float>(h)},
                          {0.5f, base / static_cast<float>(h)}, kP);
}

// The head behind the face: hair, ears and the skin the face sits on.
std::shared_ptr<Sprite> cabeza(const std::string& nombre, const Vestuario& v) {
    const int w = static_cast<int>(1.9f * kP), h = static_cast<int>(2.1f * kP);
    Dibujo d(w, h);
    // The pivot is 0.12 unit above the bottom edge, so this puts the face's centre kCaraY units
    // above the pivot. Change both 0.12 offsets together.
    const Vector2 c(w * 0.5f, kCaraY * kP + 0.12f * kP);
    const float rx = kCaraAncho * 0.5f * kP, ry = kCaraAlto * 0.5f * kP;
    // The hair is raised 0.12 unit, so it reaches 0.26 above the face's edge but just 0.02 below
    // it. The skin, 0.03 larger than the face all round, is painted last and covers the hair at
    // the chin and the inner part of the ears.
    d.elipse({c.x, c.y + 0.12f * kP}, rx + 0.16f * kP + kBorde, ry + 0.14f * kP + kBorde, kTinta);
    d.elipse({c.x, c.y + 0.12f * kP}, rx + 0.16f * kP, ry + 0.14f * kP, v.pelo);
    for (float lado : {-1.0f, 1.0f}) {
        const Vector2 oreja(c.x + lado * (rx + 0.05f * kP), c.y - 0.05f * kP);
        d.elipse(oreja, 0.15f * kP + kBorde, 0.2f * kP + kBorde, kTinta);
        d.elipse(oreja, 0.15f * kP, 0.2f * kP, v.piel);
    }
    d.elipse(c, rx + 0.03f * kP, ry + 0.03f * kP, v.piel);
    return Sprite::create(d.textura(nombre), {0, 0, static_cast<float>(w), static_cast<float>(h)},
                          {0.5f, 0.12f * kP / static_cast<float>(h)}, kP);
}

std::shared_ptr<Sprite> gorro(const std::string& nombre, const Vestuario& v) {
    const int w = static_cast<int>(1.7f * kP), h = static_cast<int>(1.5f * kP);
    Dibujo d(w, h);
    const float cx = w * 0.5f;
    if (v.prenda == Prenda::Reno) {  // antlers on a headband, above the face
        // The pivot is at 0.25 unit for both kinds of headgear, so this band sits 0.2 unit higher
        // on the head than a hat's brim.
        const float base = 0.45f * kP;
        for (float lado : {-1.0f, 1.0f}) {
            const Vector2 a(cx + lado * 0.35f * kP, base + 0.1f * kP);
            const Vector2 b(cx + lado * 0.6f * kP, base + 1.0f * kP);
            const Color cuerno(0.55f, 0.36f, 0.2f);
            d.capsula(a, b, 0.07f * kP + kBorde, kTinta);
            d.capsula(a, b, 0.07f * kP, cuerno);
            const Vector2 rama(cx + lado * 0.85f * kP, base + 0.8f * kP);
            // The branch starts on the main antler, which at this height is about 0.49 unit from
            // the centre line.
            const Vector2 medio(cx + lado * 0.5f * kP, base + 0.6f * kP);
            d.capsula(medio, rama, 0.05f * kP + kBorde, kTinta);
            d.capsula(medio, rama, 0.05f * kP, cuerno);
        }
        d.caja({cx, base}, 0.6f * kP, 0.06f * kP, 0.05f * kP, Color(0.9f, 0.2f, 0.25f));
    } else {
        const float base = 0.25f * kP;
        const Color tela =
            v.prenda == Prenda::Elfo ? Color(0.15f, 0.6f, 0.3f) : Color(0.88f, 0.13f, 0.2f);
        // The tip leans to the right. With its pompom it reaches 0.25 + 1.05 + 0.15 = 1.45 units
        // up a canvas of 1.5, so a taller hat needs a taller canvas.
        const Vector2 punta(cx + 0.55f * kP, base + 1.05f * kP);
        d.triangulo({cx - 0.62f * kP - kBorde, base - kBorde},
                    {cx + 0.62f * kP + kBorde, base - kBorde}, {punta.x, punta.y + kBorde}, kTinta);
        d.triangulo({cx - 0.6f * kP, base}, {cx + 0.6f * kP, base}, punta, tela);
        d.caja({cx, base}, 0.68f * kP, 0.15f * kP, 0.12f * kP, Color(1, 1, 1));
        d.circulo(punta, 0.15f * kP, Color(1, 1, 1));
    }
    // The hat's brim sits on the forehead wherever its drawing starts.
    return Sprite::create(d.textura(nombre), {0, 0, static_cast<float>(w), static_cast<float>(h)},
                          {0.5f, 0.25f * kP / static_cast<float>(h)}, kP);
}

// Decides in piezasDe who gets white cuffs and a hat.
bool navidad(Prenda p) {
    return p == Prenda::PapaNoel || p == Prenda::Elfo || p == Prenda::Reno;
}

}  // namespace

// `baile` counts from 1 and `bailarin` must not be negative, since it goes into the array indices
// unwrapped. For baile 6 and bailarin 1, k is 1: skin 2, hair 0 and garment 2, the Reno costume.
Vestuario vestuarioDe(int baile, int bailarin) {
    const Color pieles[3] = {{1.0f, 0.84f, 0.7f}, {0.86f, 0.64f, 0.47f}, {0.62f, 0.42f, 0.3f}};
    const Color pelos[3] = {{0.3f, 0.18f, 0.1f}, {0.12f, 0.1f, 0.12f}, {0.85f, 0.6f, 0.2f}};
    // Wraps to 0..3 even for a baile below 1, where % alone would give a negative index: baile 0
    // gives 3. Dances four apart share k.
    const int k = ((baile - 1) % 4 + 4) % 4;
    Vestuario v;
    v.piel = pieles[(bailarin + k) % 3];
    // Stepping by 2k here and by k for the skin changes the pairing between dances: dancer 0 has
    // skin 0 with hair 0 when k is 0, but skin 1 with hair 2 when k is 1.
    v.pelo = pelos[(bailarin + 2 * k) % 3];
    v.zapatos = {0.15f, 0.1f, 0.2f};
    if (baile >= 5 && baile <= 8) {
        static const Prenda prendas[3] = {Prenda::PapaNoel, Prenda::Elfo, Prenda::Reno};
        v.prenda = prendas[(bailarin + k) % 3];
        switch (v.prenda) {
            case Prenda::PapaNoel:
                v.camisa = {0.88f, 0.13f, 0.2f};
                v.pantalon = {0.88f, 0.13f, 0.2f};
                v.zapatos = {0.1f, 0.08f, 0.08f};
                break;
            case Prenda::Elfo:
                v.camisa = {0.15f, 0.6f, 0.3f};
                v.pantalon = {0.9f, 0.2f, 0.25f};
                v.zapatos = {0.15f, 0.45f, 0.25f};
                break;
            // Reno, which keeps the default shoes set above.
            default:
                v.camisa = {0.55f, 0.34f, 0.2f};
                v.pantalon = {0.2f, 0.25f, 0.45f};
                break;
        }
        return v;
    }
    // The menus' palette, a different pair of colours for each dance.
    const Color camisas[5] = {{0.16f, 0.72f, 0.66f},
                              {1.0f, 0.36f, 0.55f},
                              {1.0f, 0.82f, 0.25f},
                              {0.45f, 0.3f, 0.85f},
                              {1.0f, 0.55f, 0.2f}};
    const Color pantalones[4] = {
        {0.23f, 0.45f, 0.9f}, {0.14f, 0.1f, 0.24f}, {0.45f, 0.22f, 0.75f}, {0.2f, 0.55f, 0.45f}};
    static const Prenda prendas[3] = {Prenda::Estrella, Prenda::Vestido, Prenda::Rayas};
    // Three consecutive dancers in a dance wear three different garments, because the index
    // advances by one for each dancer.
    v.prenda = prendas[(bailarin + k) % 3];
    v.camisa = camisas[(bailarin + 2 * k) % 5];
    v.pantalon = pantalones[(bailarin + k) % 4];
    return v;
}

// The reference stays valid for later calls: map entries do not move when others are added, and
// none is erased here.
const PiezasBailarin& piezasDe(const Vestuario& v) {
    // Colours are compared in steps of 1/255, so float noise does not cause a redraw; alpha is
    // left out of the key.
    auto clave = [](const Color& c) {
        return std::make_tuple(std::lround(c.r * 255), std::lround(c.g * 255),
                               std::lround(c.b * 255));
    };
    using Clave =
        std::tuple<int, decltype(clave(v.camisa)), decltype(clave(v.camisa)),
                   decltype(clave(v.camisa)), decltype(clave(v.camisa)), decltype(clave(v.camisa))>;
    static std::map<Clave, PiezasBailarin> cache;
    const Clave k{static_cast<int>(v.prenda), clave(v.camisa), clave(v.pantalon),
                  clave(v.zapatos),           clave(v.piel),   clave(v.pelo)};
    auto it = cache.find(k);
    if (it != cache.end()) return it->second;
    // The cache size before insertion numbers the outfit, so texture names differ between outfits:
    // the first set starts with "bailarin0_".
    const std::string n = "bailarin" + std::to_string(cache.size()) + "_";
    PiezasBailarin p;
    p.cabeza = cabeza(n + "cabeza", v);
    p.torso = torso(n + "torso", v);
    p.brazo = segmento(n + "brazo", kBrazo, 0.34f, v.camisa);
    // With Vestido the upper arm keeps the shirt colour while the forearm and both leg segments
    // show skin, giving short sleeves and bare legs.
    p.antebrazo = segmento(n + "antebrazo", kAntebrazo, 0.26f,
                           v.prenda == Prenda::Vestido ? v.piel : v.camisa,
                           navidad(v.prenda) ? Color(1, 1, 1) : Color(0, 0, 0, 0));
    p.mano = mano(n + "mano", v.piel);
    p.muslo =
        segmento(n + "muslo", kMuslo, 0.42f, v.prenda == Prenda::Vestido ? v.piel : v.pantalon);
    p.pierna =
        segmento(n + "pierna", kPierna, 0.36f, v.prenda == Prenda::Vestido ? v.piel : v.pantalon,
                 navidad(v.prenda) ? Color(1, 1, 1) : Color(0, 0, 0, 0));
    p.pie = pie(n + "pie", v.zapatos);
    // Other outfits leave `gorro` as PiezasBailarin initialises it.
    if (navidad(v.prenda)) p.gorro = gorro(n + "gorro", v);
    return cache.emplace(k, std::move(p)).first->second;
}

}  // namespace bc
