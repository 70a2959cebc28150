// Frame rendering and screen copy at the app's recording size.
//
//   BM_DanceFrame          540 x 960: 40 sprites (39 upright parts of 128 x 128
//                          texels with alpha drawn at 100 pixels, and a 500 x 500
//                          face drawn at full size) and an overlay canvas of 10
//                          elements (a rounded panel, 4 rounded buttons, 4 labels,
//                          a title)
//   BM_DanceFrameSmallFace the same with the face drawn at 200 pixels (a mip level)
//   BM_DanceFrameTurnedParts the same with every part turned by up to 20 degrees:
//                          turned quads go through the affine blitter
//   BM_ScreenCopy500       the end-of-frame copy of a 500 x 500 rectangle into an
//                          RGB texture, then its apply() with or without mip levels

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/render/CairoRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bc {
namespace {

// Makes a gradient texture; with alpha set, texels outside the inscribed circle are fully
// transparent, so a sprite has both opaque and empty areas to blend.
std::shared_ptr<Texture> makeTexture(int w, int h, bool alpha, std::uint8_t seed) {
    auto t = std::make_shared<Texture>(w, h, TextureFormat::RGBA32, true, true);
    std::span<Color32> px = t->pixelData();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The half-texel offset measures from texel centres, which keeps the circle symmetric.
            // Its radius is 0.5, hence the 0.25 for the squared distance.
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            bool inside = !alpha || dx * dx + dy * dy < 0.25f;
            // The casts wrap modulo 256, which is harmless for a test pattern: seed 90 gives 270
            // and is stored as 14.
            px[static_cast<std::size_t>(y * w + x)] = {
                static_cast<std::uint8_t>(x * 255 / w + seed),
                static_cast<std::uint8_t>(y * 255 / h), static_cast<std::uint8_t>(seed * 3),
                inside ? std::uint8_t{255} : std::uint8_t{0}};
        }
    }
    // This comes after the last pixel write, so the mip levels are made from the finished picture.
    t->apply(true);
    return t;
}

// The engine must stay declared before the renderer, which is built from it and has to be
// destroyed first.
struct DanceScene {
    Engine engine;
    CairoRenderer renderer{engine, 540, 960};

    DanceScene(float facePixels, bool turned) {
        engine.services().set<Screen>(&renderer);
        GameObject& camObject = engine.createObject("Main Camera");
        camObject.setTag("MainCamera");
        camObject.transform().setPosition({0, 0, -10});
        Camera& cam = camObject.addComponent<Camera>();
        cam.orthographic = true;
        // The size is half the view height, so 9.6 units cover 960 pixels and the width shows 5.4
        // units.
        cam.orthographicSize = 4.8f;  // 100 pixels per unit

        auto part = makeTexture(128, 128, true, 20);
        // Six columns and seven rows, the last holding three parts, spread from (-2.2, -4.0) up to
        // y = 3.8. They share one texture.
        for (int i = 0; i < 39; ++i) {
            GameObject& o = engine.createObject("part");
            o.transform().setPosition({-2.2f + (i % 6) * 0.9f, -4.0f + (i / 6) * 1.3f, 0});
            // 37 and 40 have no common factor, so the 39 parts get 39 different angles from -20 to
            // 19 degrees; part 0 gets -20 and part 20 lands on 0.
            if (turned)
                o.transform().setEulerAngles({0, 0, static_cast<float>((i * 37) % 40) - 20.0f});
            auto& r = o.addComponent<SpriteRenderer>();
            r.sprite = Sprite::create(part, {0, 0, 128, 128}, {0.5f, 0.5f},
                                      128.0f);  // one unit: 100 pixels
            r.sortingOrder = i % 3;
        }
        GameObject& face = engine.createObject("face");
        face.transform().setPosition({0, 1.5f, 0});
        auto& fr = face.addComponent<SpriteRenderer>();
        // The last argument is texels per unit. For 500 face pixels it is 100, making the face 5
        // units or 500 pixels wide; for 200 it is 250, making it 2 units or 200 pixels.
        fr.sprite = Sprite::create(makeTexture(500, 500, false, 90), {0, 0, 500, 500}, {0.5f, 0.5f},
                                   50000.0f / facePixels);
        // The parts use orders 0 to 2, so the face is drawn over them.
        fr.sortingOrder = 5;

        GameObject& canvasObject = createUiObject(engine, "Canvas");
        canvasObject.addComponent<Canvas>();
        GameObject& panel = createUiObject(engine, "Panel", &canvasObject);
        auto* pr = panel.getComponent<RectTransform>();
        // The panel is anchored along the whole bottom edge, which makes its width relative: -40
        // leaves it 40 narrower than the canvas.
        pr->setAnchors({0, 0}, {1, 0});
        pr->setPivot({0.5f, 0});
        pr->setSizeDelta({-40, 260});
        pr->setAnchoredPosition({0, 20});
        auto& pi = panel.addComponent<Image>();
        pi.color = Color(1, 1, 1, 0.85f);
        pi.cornerRadius = 24;
        const char* labels[] = {"Compartir", "Guardar", "Repetir", "Volver"};
        for (int i = 0; i < 4; ++i) {
            GameObject& b = createUiObject(engine, labels[i], &panel);
            auto* br = b.getComponent<RectTransform>();
            br->setSizeDelta({220, 64});
            // Two columns 240 apart and two rows 80 apart leave gaps of 20 and 16 between buttons
            // of 220 x 64. Button 3 sits at (120, -80).
            br->setAnchoredPosition({(i % 2) ? 120.0f : -120.0f, (i / 2) ? -80.0f : 0.0f});
            auto& img = b.addComponent<Image>();
            img.color = Color(0.95f, 0.45f, 0.15f);
            // Half the button's height, so its ends are full half circles.
            img.cornerRadius = 32;
            b.addComponent<Button>();
            GameObject& l = createUiObject(engine, "label", &b);
            auto* lr = l.getComponent<RectTransform>();
            // Anchored to all four corners with no extra size, the label takes the button's
            // rectangle and its text is centred in it.
            lr->setAnchors({0, 0}, {1, 1});
            lr->setSizeDelta({0, 0});
            auto& t = l.addComponent<Text>();
            t.text = labels[i];
            t.fontSize = 30;
            t.alignment = TextAnchor::MiddleCenter;
            t.color = Color::white();
        }
        GameObject& title = createUiObject(engine, "title", &panel);
        title.getComponent<RectTransform>()->setSizeDelta({460, 50});
        title.getComponent<RectTransform>()->setAnchoredPosition({0, 90});
        auto& tt = title.addComponent<Text>();
        tt.text = "¡Tu baile está listo!";
        tt.fontSize = 34;
        tt.alignment = TextAnchor::MiddleCenter;
        // This has to follow the creation of the objects, and it keeps first-frame work out of the
        // measured loops.
        engine.runFrame();  // starts, caches warm
    }
};

// Just render() is timed, not runFrame(), and nothing moves between iterations, so they repeat the
// same drawing work.
void BM_DanceFrame(benchmark::State& state) {
    DanceScene scene(500.0f, false);
    for (auto _ : state) scene.renderer.render();
}
BENCHMARK(BM_DanceFrame)->Unit(benchmark::kMillisecond);

// The face is scaled to 200 / 500 = 0.4 and covers 40,000 pixels instead of 250,000.
void BM_DanceFrameSmallFace(benchmark::State& state) {
    DanceScene scene(200.0f, false);
    for (auto _ : state) scene.renderer.render();
}
BENCHMARK(BM_DanceFrameSmallFace)->Unit(benchmark::kMillisecond);

void BM_DanceFrameTurnedParts(benchmark::State& state) {
    DanceScene scene(500.0f, true);
    for (auto _ : state) scene.renderer.render();
}
BENCHMARK(BM_DanceFrameTurnedParts)->Unit(benchmark::kMillisecond);

// No rendering happens in the loop, so the time is that of the copy and, if asked for, apply().
void BM_ScreenCopy500(benchmark::State& state) {
    const bool mipmaps = state.range(0) != 0;
    DanceScene scene(500.0f, false);
    Texture snapshot(500, 500, TextureFormat::RGB24, mipmaps, true);
    for (auto _ : state) {
        // The rectangle is centred: (540 - 500) / 2 = 20 and (960 - 500) / 2 = 230.
        scene.renderer.readPixels(snapshot, Rect(20, 230, 500, 500), 0, 0);
        if (state.range(1) != 0) snapshot.apply(mipmaps);
        benchmark::DoNotOptimize(snapshot.pixelData().data());
    }
}
// The three cases add one step at a time: the copy alone, then apply(), then apply() with mip
// levels. The differences show what a step costs.
BENCHMARK(BM_ScreenCopy500)
    ->ArgNames({"mipmaps", "apply"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
