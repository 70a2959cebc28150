#pragma once
// A small painter of the stage's art at load time: smooth-edged circles,
// ellipses, capsules, rounded boxes, stars, hearts and snowflakes on an RGBA
// canvas, each shape touching only the pixels of its own box, then handed
// over as a texture. Coordinates are pixels with y up, as textures count them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Texture.h"
#include "platform/math/Vector2.h"
#include "platform/render/Color.h"

namespace bc {

class Dibujo {
  public:
    Dibujo(int ancho, int alto);

    int ancho() const { return ancho_; }
    int alto() const { return alto_; }
    // Every coordinate and size given from now on is multiplied by `e`: art
    // written for one size drawn at another.
    void escalar(float e) { e_ = e; }

    // A vertical gradient, bottom colour to top colour, over everything.
    void degradado(Color abajo, Color arriba);
    void circulo(Vector2 c, float r, Color color);
    void elipse(Vector2 c, float rx, float ry, Color color);
    // A segment with round ends of radius r.
    void capsula(Vector2 a, Vector2 b, float r, Color color);
    // A box of half-size (hx, hy) with corners rounded by `radio`.
    void caja(Vector2 c, float hx, float hy, float radio, Color color);
    void estrella(Vector2 c, float r, int puntas, float giro, Color color);
    void corazon(Vector2 c, float r, Color color);
    void copo(Vector2 c, float r, Color color);
    // A triangle (for trees and hats), smooth-edged.
    void triangulo(Vector2 a, Vector2 b, Vector2 c, Color color);
    // Clears a rounded box to transparent, softly (a frame's window).
    void recortar(Vector2 c, float hx, float hy, float radio);

    // The picture as a texture named `nombre`, with mip levels.
    std::shared_ptr<Texture> textura(std::string nombre) const;

  private:
    template <class Distancia>
    void pintar(float x0, float y0, float x1, float y1, Color color, Distancia d);

    Vector2 v(Vector2 p) const { return {p.x * e_, p.y * e_}; }

    int ancho_, alto_;
    float e_ = 1.0f;
    std::vector<Color> px_;  // premultiplied, bottom row first
};

// A deterministic sequence of numbers for scattering confetti and snow.
class Azar {
  public:
    explicit Azar(std::uint32_t semilla) : s_(semilla * 2654435761u + 1u) {}
    float entre(float a, float b);

  private:
    std::uint32_t s_;
};

}  // namespace bc
