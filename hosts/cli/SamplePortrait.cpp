#include "hosts/cli/SamplePortrait.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bc {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mezcla(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// How far inside an ellipse a point is: 1 at the centre, 0 on the edge,
// negative outside; `borde` softens the edge over that fraction.
float dentro(float x, float y, float cx, float cy, float rx, float ry, float borde = 0.04f) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    const float d = 1.0f - std::sqrt(dx * dx + dy * dy);
    return std::clamp(d / borde, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<Texture> dibujarRetratoDeMuestra(int size) {
    const Rgb fondoArriba{0.55f, 0.78f, 0.95f}, fondoAbajo{0.95f, 0.80f, 0.55f};
    const Rgb piel{0.96f, 0.76f, 0.62f}, pelo{0.30f, 0.17f, 0.10f}, blanco{1, 1, 1};
    const Rgb iris{0.20f, 0.45f, 0.30f}, negro{0.08f, 0.05f, 0.05f};
    const Rgb mejilla{0.96f, 0.55f, 0.55f}, labio{0.78f, 0.22f, 0.28f};
    std::vector<Color32> px(static_cast<std::size_t>(size) * size);
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            // Unit coordinates, y up from the bottom (the texture's first row).
            const float x = (i + 0.5f) / size, y = (j + 0.5f) / size;
            Rgb c = mezcla(fondoAbajo, fondoArriba, y);
            c = mezcla(c, pelo, dentro(x, y, 0.5f, 0.60f, 0.36f, 0.38f));  // hair behind
            c = mezcla(c, piel, dentro(x, y, 0.5f, 0.50f, 0.29f, 0.36f));  // face
            c = mezcla(c, pelo, dentro(x, y, 0.5f, 0.86f, 0.30f, 0.12f));  // fringe
            for (float ex : {0.39f, 0.61f}) {
                c = mezcla(c, pelo, dentro(x, y, ex, 0.64f, 0.07f, 0.015f, 0.3f));  // brow
                c = mezcla(c, blanco, dentro(x, y, ex, 0.56f, 0.065f, 0.045f, 0.15f));
                c = mezcla(c, iris, dentro(x, y, ex, 0.555f, 0.032f, 0.035f, 0.2f));
                c = mezcla(c, negro, dentro(x, y, ex, 0.555f, 0.015f, 0.016f, 0.3f));
                c = mezcla(c, mejilla, 0.6f * dentro(x, y, ex - 0.02f, 0.42f, 0.06f, 0.035f, 0.8f));
            }
            c = mezcla(c, mezcla(piel, negro, 0.2f), dentro(x, y, 0.5f, 0.47f, 0.025f, 0.04f, 0.5f));
            // The smile: the lower half of a thin ring.
            const float sonrisa = dentro(x, y, 0.5f, 0.36f, 0.11f, 0.06f, 0.25f) -
                                  dentro(x, y, 0.5f, 0.38f, 0.10f, 0.05f, 0.25f);
            if (y < 0.37f) c = mezcla(c, labio, std::clamp(sonrisa * 2.0f, 0.0f, 1.0f));
            auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            px[static_cast<std::size_t>(j) * size + i] = Color32{b(c.r), b(c.g), b(c.b), 255};
        }
    }
    auto texture = std::make_shared<Texture>(size, size);
    texture->setPixels(px);
    texture->apply();
    return texture;
}

}  // namespace bc
