#include "hosts/cli/SamplePortrait.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bc {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// How much of a point an ellipse covers: 1 well inside, 0 outside, a ramp
// over the last `edge` fraction of the radius (a soft edge).
float inside(float x, float y, float cx, float cy, float rx, float ry, float edge = 0.04f) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    const float d = 1.0f - std::sqrt(dx * dx + dy * dy);
    return std::clamp(d / edge, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<Texture> drawSamplePortrait(int size) {
    const Rgb skyTop{0.55f, 0.78f, 0.95f}, skyBottom{0.95f, 0.80f, 0.55f};
    const Rgb skin{0.96f, 0.76f, 0.62f}, hair{0.30f, 0.17f, 0.10f}, white{1, 1, 1};
    const Rgb iris{0.20f, 0.45f, 0.30f}, black{0.08f, 0.05f, 0.05f};
    const Rgb cheek{0.96f, 0.55f, 0.55f}, lip{0.78f, 0.22f, 0.28f};
    std::vector<Color32> px(static_cast<std::size_t>(size) * size);
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            // Unit coordinates, y up from the bottom (the texture's first row).
            const float x = (i + 0.5f) / size, y = (j + 0.5f) / size;
            Rgb c = mix(skyBottom, skyTop, y);
            c = mix(c, hair, inside(x, y, 0.5f, 0.60f, 0.36f, 0.38f));  // hair behind
            c = mix(c, mix(skin, black, 0.3f), inside(x, y, 0.5f, 0.08f, 0.13f, 0.2f));  // neck
            {
                // The face, rounded by light from the front: darker towards its edge.
                const float dx = (x - 0.5f) / 0.29f, dy = (y - 0.50f) / 0.36f;
                const float shade = 0.62f + 0.38f * std::clamp(1.0f - (dx * dx + dy * dy), 0.0f, 1.0f);
                c = mix(c, mix(black, skin, shade), inside(x, y, 0.5f, 0.50f, 0.29f, 0.36f));
            }
            for (float eyeX : {0.39f, 0.61f})  // the eye sockets' shadow
                c = mix(c, mix(skin, black, 0.35f), 0.7f * inside(x, y, eyeX, 0.575f, 0.09f, 0.07f, 0.9f));
            // The nose's ridge, in shadow.
            c = mix(c, mix(skin, black, 0.3f), 0.8f * inside(x, y, 0.5f, 0.50f, 0.018f, 0.07f, 0.6f));
            c = mix(c, hair, inside(x, y, 0.5f, 0.86f, 0.30f, 0.12f));  // fringe
            for (float eyeX : {0.39f, 0.61f}) {
                c = mix(c, hair, inside(x, y, eyeX, 0.64f, 0.07f, 0.015f, 0.3f));  // brow
                c = mix(c, white, inside(x, y, eyeX, 0.56f, 0.065f, 0.045f, 0.15f));
                c = mix(c, iris, inside(x, y, eyeX, 0.555f, 0.032f, 0.035f, 0.2f));
                c = mix(c, black, inside(x, y, eyeX, 0.555f, 0.015f, 0.016f, 0.3f));
                c = mix(c, cheek, 0.6f * inside(x, y, eyeX - 0.02f, 0.42f, 0.06f, 0.035f, 0.8f));
            }
            c = mix(c, mix(skin, black, 0.2f), inside(x, y, 0.5f, 0.47f, 0.025f, 0.04f, 0.5f));
            // The smile: the lower half of a thin ring.
            const float smile = inside(x, y, 0.5f, 0.36f, 0.11f, 0.06f, 0.25f) -
                                inside(x, y, 0.5f, 0.38f, 0.10f, 0.05f, 0.25f);
            if (y < 0.37f) c = mix(c, lip, std::clamp(smile * 2.0f, 0.0f, 1.0f));
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            px[static_cast<std::size_t>(j) * size + i] =
                Color32{byte(c.r), byte(c.g), byte(c.b), 255};
        }
    }
    auto texture = std::make_shared<Texture>(size, size);
    texture->setPixels(px);
    texture->apply();
    return texture;
}

}  // namespace bc
