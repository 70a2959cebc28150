#pragma once
// Helpers for tests that render: a headless engine with a renderer, textures
// made from a function, pixel reads in screen coordinates, and golden images.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/image/ImageCodec.h"
#include "platform/render/CairoRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"

namespace bc::test {

// An engine on the simulated clock with a renderer of width x height as its Screen.
struct RenderRig {
    Engine engine;
    CairoRenderer renderer;
    RenderRig(int width, int height) : renderer(engine, width, height) {
        engine.services().set<Screen>(&renderer);
    }

    Color32 pixel(int x, int y) const {
        FrameView f = renderer.frame();
        std::uint32_t p = f.argb[static_cast<std::size_t>(f.height - 1 - y) * f.strideWords + x];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
    }
};

inline std::shared_ptr<Texture> makeTexture(int w, int h,
                                            const std::function<Color32(int, int)>& fn,
                                            bool mipmaps = false) {
    auto t = std::make_shared<Texture>(w, h, TextureFormat::RGBA32, mipmaps, true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) t->setPixel(x, y, fn(x, y));
    }
    t->apply(mipmaps);
    return t;
}

inline std::shared_ptr<Texture> solidTexture(int w, int h, Color32 c, bool mipmaps = false) {
    return makeTexture(
        w, h, [c](int, int) { return c; }, mipmaps);
}

inline Camera& addCamera(Engine& engine, Vector3 position, bool orthographic, float size = 5.0f) {
    GameObject& o = engine.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition(position);
    Camera& c = o.addComponent<Camera>();
    c.orthographic = orthographic;
    c.orthographicSize = size;
    c.backgroundColor = Color::black();
    return c;
}

inline int channelDiff(Color32 a, Color32 b) {
    auto d = [](int p, int q) { return p > q ? p - q : q - p; };
    return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)});
}

// Compares the screen's picture with tests/platform/render/golden/<name>.png.
// BC_UPDATE_GOLDEN=1 writes the picture there instead. Small differences are
// allowed (glyph edges): at most 0.5% of the pixels may differ by more than 48
// levels in a channel, and the mean difference must stay under 1.5 levels.
inline void expectMatchesGolden(const Screen& screen, const std::string& name) {
    const std::filesystem::path golden =
        std::filesystem::path(BC_SOURCE_DIR) / "tests/platform/render/golden" / (name + ".png");
    auto picture = screen.captureTexture(TextureFormat::RGB24);
    ASSERT_TRUE(picture);
    const char* update = std::getenv("BC_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::vector<std::uint8_t> png = encodePng(*picture);
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        GTEST_SKIP() << "wrote " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden << " is missing; run the test with BC_UPDATE_GOLDEN=1 to make it";
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto expected = decodeImage(bytes);
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->width(), picture->width());
    ASSERT_EQ(expected->height(), picture->height());
    std::vector<Color32> a = expected->getPixels(), b = picture->getPixels();
    std::size_t bad = 0;
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int d = channelDiff(a[i], b[i]);
        total += d;
        if (d > 48) ++bad;
    }
    double mean = total / static_cast<double>(a.size());
    bool ok = bad * 200 <= a.size() && mean < 1.5;
    if (!ok) {
        std::vector<std::uint8_t> png = encodePng(*picture);
        std::ofstream(name + ".actual.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    EXPECT_TRUE(ok) << name << ": " << bad << " of " << a.size()
                    << " pixels differ by more than 48, mean " << mean << "; the picture is in "
                    << name << ".actual.png";
}

}  // namespace bc::test
