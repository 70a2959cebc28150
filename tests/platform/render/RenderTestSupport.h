/*
 * A test builds a RenderRig, fills its engine with a camera and objects, runs a frame, and then
 * reads single pixels or compares the whole picture with a stored one. The helpers share one
 * convention: y = 0 is the bottom row, for textures and screen reads alike.
 */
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
#include "tests/common/GoldenImage.h"

namespace bc::test {

// An engine on the simulated clock with a renderer of width x height as its Screen.
struct RenderRig {
    // Declared before the renderer because the renderer is constructed from it; members are
    // destroyed in reverse, so the engine also outlives the renderer.
    Engine engine;
    CairoRenderer renderer;
    RenderRig(int width, int height) : renderer(engine, width, height) {
        engine.services().set<Screen>(&renderer);
    }

    Color32 pixel(int x, int y) const {
        FrameView f = renderer.frame();
        // Frame rows run from the top, so y is flipped: in a frame 100 high, y = 0 reads row 99.
        // Rows are strideWords apart, which need not equal the width. Channels are returned as
        // stored.
        std::uint32_t p = f.argb[static_cast<std::size_t>(f.height - 1 - y) * f.strideWords + x];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
    }
};

inline std::shared_ptr<Texture> makeTexture(int w, int h,
                                            const std::function<Color32(int, int)>& fn,
                                            bool mipmaps = false) {
    // The last argument keeps the texture readable by the CPU.
    auto t = std::make_shared<Texture>(w, h, TextureFormat::RGBA32, mipmaps, true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) t->setPixel(x, y, fn(x, y));
    }
    // Has to follow the writes: it publishes the finished texels, and the mipmaps if asked for, to
    // drawing.
    t->apply(mipmaps);
    return t;
}

inline std::shared_ptr<Texture> solidTexture(int w, int h, Color32 c, bool mipmaps = false) {
    return makeTexture(
        w, h, [c](int, int) { return c; }, mipmaps);
}

inline Camera& addCamera(Engine& engine, Vector3 position, bool orthographic, float size = 5.0f) {
    GameObject& o = engine.createObject("Main Camera");
    // The tag is what lets Camera::main() find this camera.
    o.setTag("MainCamera");
    o.transform().setPosition(position);
    Camera& c = o.addComponent<Camera>();
    c.orthographic = orthographic;
    c.orthographicSize = size;
    c.backgroundColor = Color::black();
    return c;
}

inline void expectMatchesGolden(const Screen& screen, const std::string& name) {
    expectMatchesGoldenIn(screen, "tests/platform/render/golden", name);
}

}  // namespace bc::test
