/*
 * Paints by signed distance. The basic shapes scale their arguments by `e_`, then give `pintar` a
 * bounding box and a function that is negative inside the shape, and `pintar` blends the colour
 * over the canvas. The star, heart and snowflake are built from those shapes, so they pass
 * unscaled coordinates on; scaling them first would apply the factor twice. Later shapes cover
 * earlier ones, and `degradado` overwrites the whole canvas, so it belongs before them. `textura`
 * reads the finished canvas without changing it.
 */
#include "stage/Dibujo.h"

#include <algorithm>
#include <cmath>

namespace bc {

namespace {

float largo(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Projects p onto the line through a and b; clamping h to 0..1 measures points past an end to that
// end, which rounds it. When a equals b, h is 0 and a capsule becomes a circle.
float segmento(Vector2 p, Vector2 a, Vector2 b) {
    const float bax = b.x - a.x, bay = b.y - a.y;
    const float pax = p.x - a.x, pay = p.y - a.y;
    const float dd = bax * bax + bay * bay;
    const float h = dd > 0 ? std::clamp((pax * bax + pay * bay) / dd, 0.0f, 1.0f) : 0.0f;
    return largo(pax - bax * h, pay - bay * h);
}

// Signed distance to a box shrunk by r, less r, which rounds the corners without growing the box.
// With hx 10 and r 2, a point 10 to the right at centre height has qx 2 and a negative qy, giving
// 2 + 0 - 2 = 0: the edge.
float cajaRedonda(Vector2 p, Vector2 c, float hx, float hy, float r) {
    const float qx = std::abs(p.x - c.x) - hx + r, qy = std::abs(p.y - c.y) - hy + r;
    return largo(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Signed distance to a triangle's edges (negative inside).
float trianguloD(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Signed distance to the endless line through u and v, from a cross product over the length. A
    // side of no length divides by 1 instead of 0.
    auto lado = [&](Vector2 u, Vector2 v) {
        const float ex = v.x - u.x, ey = v.y - u.y;
        const float l = largo(ex, ey);
        return ((p.x - u.x) * ey - (p.y - u.y) * ex) / (l > 0 ? l : 1);
    };
    // The corners may come in either turning order: this sign makes the inside negative for both.
    const float orient = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
    return std::max({lado(a, b) * orient, lado(b, c) * orient, lado(c, a) * orient});
}

}  // namespace

Dibujo::Dibujo(int ancho, int alto)
    : ancho_(std::max(1, ancho)),
      alto_(std::max(1, alto)),
      px_(static_cast<std::size_t>(ancho_) * static_cast<std::size_t>(alto_), Color(0, 0, 0, 0)) {}

// The box is widened by a pixel for the soft edge and cut to the canvas, so a shape partly or
// wholly outside it writes nothing out of bounds.
template <class Distancia>
void Dibujo::pintar(float x0, float y0, float x1, float y1, Color color, Distancia d) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    const int ix1 = std::min(ancho_ - 1, static_cast<int>(std::ceil(x1 + 1)));
    const int iy1 = std::min(alto_ - 1, static_cast<int>(std::ceil(y1 + 1)));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            const float dist =
                d(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // Coverage falls from 1 to 0 across one pixel centred on the edge. A distance of 0.2
            // with alpha 0.5 gives 0.3 * 0.5 = 0.15.
            const float cubre = std::clamp(0.5f - dist, 0.0f, 1.0f) * color.a;
            if (cubre <= 0) continue;
            Color& o = px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(ancho_) +
                           static_cast<std::size_t>(x)];
            const float k = 1.0f - cubre;
            // `color` arrives with straight alpha, so it is multiplied by the coverage here, while
            // the stored pixel is already premultiplied and only fades by k.
            o = Color(color.r * cubre + o.r * k, color.g * cubre + o.g * k,
                      color.b * cubre + o.b * k, cubre + o.a * k);
        }
    }
}

// Replaces pixels rather than blending, and ignores both alphas: the result is opaque. Rows are
// sampled at their centres, so 4 rows get t = 0.125, 0.375, 0.625 and 0.875.
void Dibujo::degradado(Color abajo, Color arriba) {
    for (int y = 0; y < alto_; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(alto_);
        const Color c(abajo.r + (arriba.r - abajo.r) * t, abajo.g + (arriba.g - abajo.g) * t,
                      abajo.b + (arriba.b - abajo.b) * t, 1.0f);
        std::fill_n(px_.begin() + static_cast<std::ptrdiff_t>(y) * ancho_, ancho_, c);
    }
}

void Dibujo::circulo(Vector2 c, float r, Color color) {
    c = v(c);
    r *= e_;
    pintar(c.x - r, c.y - r, c.x + r, c.y + r, color,
           [&](Vector2 p) { return largo(p.x - c.x, p.y - c.y) - r; });
}

// Measures in a space where the ellipse is a unit circle, then scales by the smaller radius. This
// is exact for circles and otherwise an estimate: with radii 20 and 10, a point 22 along x gives
// 0.1 * 10 = 1, not 2. Both radii must be above zero.
void Dibujo::elipse(Vector2 c, float rx, float ry, Color color) {
    c = v(c);
    rx *= e_;
    ry *= e_;
    const float m = std::min(rx, ry);
    pintar(c.x - rx, c.y - ry, c.x + rx, c.y + ry, color, [&](Vector2 p) {
        const float u = (p.x - c.x) / rx, v = (p.y - c.y) / ry;
        return (largo(u, v) - 1.0f) * m;
    });
}

void Dibujo::capsula(Vector2 a, Vector2 b, float r, Color color) {
    a = v(a);
    b = v(b);
    r *= e_;
    pintar(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
           std::max(a.y, b.y) + r, color, [&](Vector2 p) { return segmento(p, a, b) - r; });
}

void Dibujo::caja(Vector2 c, float hx, float hy, float radio, Color color) {
    c = v(c);
    hx *= e_;
    hy *= e_;
    radio *= e_;
    pintar(c.x - hx, c.y - hy, c.x + hx, c.y + hy, color,
           [&](Vector2 p) { return cajaRedonda(p, c, hx, hy, radio); });
}

void Dibujo::triangulo(Vector2 a, Vector2 b, Vector2 c, Color color) {
    a = v(a);
    b = v(b);
    c = v(c);
    pintar(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
           std::max({a.y, b.y, c.y}), color, [&](Vector2 p) { return trianguloD(p, a, b, c); });
}

// The added quarter turn puts the first point straight up when `giro` is 0, which is in radians.
// Five points make `paso` 36 degrees: points 72 degrees apart, with the inner corners halfway
// between.
void Dibujo::estrella(Vector2 c, float r, int puntas, float giro, Color color) {
    // Triangles from the centre to each point and its two inner corners.
    const float interior = r * 0.45f;
    const float paso = 3.14159265f / static_cast<float>(puntas);
    for (int i = 0; i < puntas; ++i) {
        const float a = giro + 2.0f * paso * static_cast<float>(i) + 1.5707963f;
        const Vector2 punta(c.x + r * std::cos(a), c.y + r * std::sin(a));
        const Vector2 i1(c.x + interior * std::cos(a - paso), c.y + interior * std::sin(a - paso));
        const Vector2 i2(c.x + interior * std::cos(a + paso), c.y + interior * std::sin(a + paso));
        triangulo(punta, i1, c, color);
        triangulo(punta, c, i2, color);
    }
    // The triangles meet at the centre along soft edges that cover only partly; this disc fills
    // those seams.
    circulo(c, interior * 0.9f, color);
}

// Two discs over a triangle pointing down. For r = 100 the discs have radius 52 at x -45 and 45, y
// 20, and the tip lies at y -95.
void Dibujo::corazon(Vector2 c, float r, Color color) {
    const float lobulo = r * 0.52f;
    circulo({c.x - r * 0.45f, c.y + r * 0.2f}, lobulo, color);
    circulo({c.x + r * 0.45f, c.y + r * 0.2f}, lobulo, color);
    triangulo({c.x - r * 0.93f, c.y + r * 0.05f}, {c.x + r * 0.93f, c.y + r * 0.05f},
              {c.x, c.y - r * 0.95f}, color);
}

// Three strokes through the centre, 60 degrees apart, make six arms. `grosor` is a stroke's
// half-width, and its minimum of 0.8 applies before scaling.
void Dibujo::copo(Vector2 c, float r, Color color) {
    const float grosor = std::max(0.8f, r * 0.12f);
    for (int i = 0; i < 3; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / 3.0f + 1.5707963f;
        const float dx = r * std::cos(a), dy = r * std::sin(a);
        capsula({c.x - dx, c.y - dy}, {c.x + dx, c.y + dy}, grosor, color);
    }
    circulo(c, r * 0.22f, color);
}

// The reverse of `pintar`: what stays is 0 inside and 1 outside, with the same one-pixel ramp. All
// four channels shrink together to keep the pixels premultiplied.
void Dibujo::recortar(Vector2 c, float hx, float hy, float radio) {
    c = v(c);
    hx *= e_;
    hy *= e_;
    radio *= e_;
    for (int y = 0; y < alto_; ++y) {
        for (int x = 0; x < ancho_; ++x) {
            const float d =
                cajaRedonda(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), c,
                            hx, hy, radio);
            const float queda = std::clamp(0.5f + d, 0.0f, 1.0f);
            if (queda >= 1.0f) continue;
            Color& o = px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(ancho_) +
                           static_cast<std::size_t>(x)];
            o = Color(o.r * queda, o.g * queda, o.b * queda, o.a * queda);
        }
    }
}

std::shared_ptr<Texture> Dibujo::textura(std::string nombre) const {
    auto t = std::make_shared<Texture>(ancho_, alto_, TextureFormat::RGBA32, true, true);
    t->name = std::move(nombre);
    std::span<Color32> destino = t->pixelData();
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < px_.size(); ++i) {
        const Color& p = px_[i];
        const float a = p.a;
        // A stored red of 0.25 at alpha 0.5 becomes 0.5 again, byte 128. Fully transparent pixels
        // come out as zeros instead of dividing by zero.
        const float inv = a > 0 ? 1.0f / a : 0.0f;  // back from premultiplied
        destino[i] = {byte(p.r * inv), byte(p.g * inv), byte(p.b * inv), byte(a)};
    }
    t->apply(true);
    return t;
}

// Advances the state by one xorshift step, so each result depends on how many calls came before.
// The low 24 bits, which a float holds exactly, become a fraction from 0 to just under 1 between a
// and b.
float Azar::entre(float a, float b) {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return a + (b - a) * static_cast<float>(s_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

}  // namespace bc
