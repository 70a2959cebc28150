// Pictures of the photo screen on two phones, before and after the automatic
// framing of a real face photo, kept small (a third of the screen's size) in
// tests/face/golden. BC_UPDATE_GOLDEN=1 writes them. The face box is the one
// a frontal face detector gives for this photo, handed in by the fake finder.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/AppLook.h"
#include "face/ConstruirFotoCara.h"
#include "face/EncuadreAutomatico.h"
#include "face/ImagesController.h"
#include "platform/render/Screen.h"
#include "platform/ui/ScriptedClicks.h"
#include "tests/common/GoldenImage.h"
#include "tests/face/FaceRig.h"

namespace bc {
namespace {

// Renders the photo screen at two phone sizes, each once without and once with a face for the fake
// finder to report, and compares the result with stored pictures. The test picks the photo through
// the gallery button, waits for the face search to end, then hands the screen to expectPicture.
// That helper shrinks the capture and either writes it as the new reference or measures its mean
// difference from the stored one.
std::string testPhoto() {
    return std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png";
}

void expectPicture(const Screen& screen, const std::string& name) {
    auto shot = screen.captureTexture(TextureFormat::RGBA32);
    auto small = ImagesController::ResampleAndCrop(*shot, shot->width() / 3, shot->height() / 3);
    const auto golden = std::filesystem::path(BC_SOURCE_DIR) / "tests/face/golden" / (name + ".png");
    const char* update = std::getenv("BC_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        // Copied to a format without alpha, so the stored file holds colour only.
        Texture rgb(small->width(), small->height(), TextureFormat::RGB24);
        rgb.setPixels(small->getPixels());
        auto png = encodePng(rgb);
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Skipping returns from this helper only, so the caller's loop goes on and one update run
        // writes both pictures of a phone.
        GTEST_SKIP() << "wrote " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden << " is missing; run with BC_UPDATE_GOLDEN=1 to make it";
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto expected = decodeImage(bytes);
    ASSERT_TRUE(expected);
    // The sizes have to match before the loop below, which indexes both pixel lists by the length
    // of the first.
    ASSERT_EQ(expected->width(), small->width());
    ASSERT_EQ(expected->height(), small->height());
    const auto a = expected->getPixels(), b = small->getPixels();
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) total += test::channelDiff(a[i], b[i]);
    // The limit is on the mean over the whole picture: a difference of 100 on 1% of the pixels
    // adds just 1.0.
    EXPECT_LT(total / static_cast<double>(a.size()), 3.0) << name;
}

class PhotoScreenPictures : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PhotoScreenPictures, BeforeAndAfterTheAutomaticFraming) {
    if (!std::filesystem::exists(testPhoto()))
        GTEST_SKIP() << "no test photo: " << testPhoto() << " is missing (the corpus folder "
                     << BC_TESTDATA_DIR << ")";
    const auto [w, h] = GetParam();
    const std::string phone = std::to_string(w) + "x" + std::to_string(h);
    // A new rig for each round, so the framed picture inherits nothing from the unframed one.
    for (bool framed : {false, true}) {
        test::FaceRig rig(test::faceOptions(w, h));
        // Without this box the finder has nothing to report, and automatico() must then stay
        // empty.
        if (framed) rig.faces().setFaces({FoundFace{165, 75, 110, 110, 0, 1}});
        rig.host.registerScene("foto", [](Engine& e) {
            GameObject& canvas = look::lienzo(e);
            look::fondo(e, canvas, "fondo_menus");
            construirFotoCara(e, canvas);
        });
        rig.host.loadScene("foto");
        rig.host.runFrames(2);
        rig.gallery().chosenPath = testPhoto();
        ASSERT_TRUE(clickObject(rig.engine(), rig.host.scriptedInput(), "BotonGaleria"));
        rig.host.runFrames(3);
        auto* encuadre = rig.engine().findObjectOfType<EncuadreAutomatico>();
        // Waits in real time, for at most 500 rounds of 10 ms, about five seconds plus the frames
        // themselves. A search still running after that fails the assertion below.
        for (int i = 0; i < 500 && encuadre->buscando(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            rig.host.runFrames(1);
        }
        ASSERT_FALSE(encuadre->buscando());
        EXPECT_EQ(encuadre->automatico().has_value(), framed);
        rig.host.runFrames(1);
        expectPicture(rig.host.screen(), "foto_" + phone + (framed ? "_encuadrada" : "_cargada"));
    }
}

// Each size needs two stored pictures, such as foto_1080x2400_cargada.png and
// foto_1080x2400_encuadrada.png, so a new size fails until its pair has been written.
INSTANTIATE_TEST_SUITE_P(Phones, PhotoScreenPictures,
                         ::testing::Values(std::pair{1080, 2400}, std::pair{1080, 1920}));

}  // namespace
}  // namespace bc
