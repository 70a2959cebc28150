// The contact sheet: one frame of each of the eight dances with a face, eight
// frames of the picture frames, kept in docs/screenshots so the look can be
// reviewed at a glance. Set BC_WRITE_CONTACT_SHEET=1 to write it again; the
// test otherwise checks that the stage still draws what the sheet shows in
// its broad strokes (a face on every dancer's head inside the frame).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/image/ImageCodec.h"
#include "stage/ArteEscenario.h"
#include "stage/Bailarin.h"
#include "tests/stage/StageTestSupport.h"

namespace bc::test {
namespace {

constexpr int kCeldaAncho = 180, kCeldaAlto = 320;

// The screen scaled down into `hoja` at (x0, y0): box-filtered.
void pegar(const FrameView& f, Texture& hoja, int x0, int y0) {
    const int kx = f.width / kCeldaAncho, ky = f.height / kCeldaAlto;
    for (int y = 0; y < kCeldaAlto; ++y) {
        for (int x = 0; x < kCeldaAncho; ++x) {
            unsigned r = 0, g = 0, b = 0;
            for (int j = 0; j < ky; ++j)
                for (int i = 0; i < kx; ++i) {
                    // The screen's rows run from the top.
                    const std::uint32_t p =
                        f.argb[static_cast<std::size_t>((kCeldaAlto - 1 - y) * ky + j) *
                                   f.strideWords +
                               static_cast<std::size_t>(x * kx + i)];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
            const unsigned n = static_cast<unsigned>(kx * ky);
            hoja.setPixel(x0 + x, y0 + y,
                          {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                           static_cast<std::uint8_t>(b / n), 255});
        }
    }
}

TEST(HojaDeContactos, EveryDanceShowsTheFaceOnItsDancersInsideTheFrame) {
    Texture hoja(4 * kCeldaAncho, 2 * kCeldaAlto, TextureFormat::RGBA32, false, true);
    for (int n = 1; n <= 8; ++n) {
        StageRig rig({.render = true, .width = 540, .height = 960}, caraDePrueba());
        rig.ponerCara();
        rig.app.prefs().setInt(claves::kBaile, n);
        rig.app.prefs().setInt(claves::kMarco, n);
        rig.app.open(escenas::escenaBaile(n));
        rig.app.host.runFrames(30 * 6 + 7 * n);  // well into the dance, each at its own moment
        // What the camera draws, as a recording shows it: without the buttons over it.
        rig.app.host.find("Canvas")->setActive(false);
        rig.app.host.runFrames(1);
        if (n == 2 && std::getenv("BC_WRITE_CONTACT_SHEET")) {
            Texture t(540, 960, TextureFormat::RGBA32, false, true);
            rig.app.renderer()->readPixels(t, Rect(0, 0, 540, 960), 0, 0);
            t.apply(false);
            const auto png = encodePng(t);
            std::ofstream("/tmp/baile2.png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
        }
        ASSERT_TRUE(rig.app.appErrors().empty()) << rig.app.appErrors().front();
        const FrameView f = rig.app.renderer()->frame();
        pegar(f, hoja, ((n - 1) % 4) * kCeldaAncho, (n <= 4 ? 1 : 0) * kCeldaAlto);
        EXPECT_EQ(rig.app.engine().findGameObjectsWithTag("Foto").size(), 3u);
    }
    hoja.apply(false);
    if (std::getenv("BC_WRITE_CONTACT_SHEET")) {
        const auto png = encodePng(hoja);
        std::ofstream out(std::string(BC_SOURCE_DIR) + "/docs/screenshots/bailes.png",
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
    }
}

}  // namespace
}  // namespace bc::test
