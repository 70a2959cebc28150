// The automatic framing with dlib's face finder on the real test photo, turned
// from -25 to +25 degrees: the face ends centred in the frame and its eyes
// level; a photo without a face is left as loaded.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "face/EncuadreAutomatico.h"
#include "face/OpenGalleryPlugin.h"
#include "platform/facefinder/DlibFaceFinder.h"
#include "platform/ui/Image.h"
#include "tests/face/FramingRig.h"
#include "tests/platform/facefinder/FacePictures.h"

namespace bc {
namespace {

using test::kMarco;

struct RealRig {
    DlibFaceFinder finder;
    test::FramingRig rig{{0, 0, 0}, &finder};
    // The picture as a PNG file, picked through the gallery, and the search waited for.
    bool frame(const FacePicture& p) {
        Texture t(p.width, p.height, TextureFormat::RGB24);
        std::vector<Color32> px(static_cast<std::size_t>(p.width) * p.height);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::uint8_t* s = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
                px[static_cast<std::size_t>(p.height - 1 - y) * p.width + x] = {s[0], s[1], s[2], 255};
            }
        t.setPixels(px);
        rig.pick(rig.write("foto.png", encodePng(t)));
        return rig.settle(3000);
    }
};

TEST(EncuadreReal, TheTurnedTestFaceEndsCentredAndLevel) {
    auto photo = test::loadFacePicture(std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png");
    if (!photo) GTEST_SKIP() << "the test photo is missing from " << BC_TESTDATA_DIR << "/faces";
    // Her eyes in the upright photo (pixels, top-left origin).
    const double eyes[2][2] = {{196, 124}, {250, 124}};
    for (double grados : {-25.0, -12.5, 0.0, 12.5, 25.0}) {
        RealRig real;
        auto& rig = real.rig;
        const FacePicture p = test::turned(*photo, grados);
        ASSERT_TRUE(real.frame(p)) << grados;
        ASSERT_TRUE(rig.encuadre->automatico()) << "no face found at " << grados;
        const auto faces = real.finder.find(p);
        ASSERT_FALSE(faces.empty());
        const FoundFace f = *EncuadreAutomatico::caraMayor(faces);
        const Vector3 centre = rig.landing(f.x + f.width / 2, f.y + f.height / 2, p.width, p.height);
        EXPECT_LT(Vector3::distance(centre, rig.marco->transform().localPosition()), kMarco / 10) << grados;
        auto [ax, ay] = test::turnedPoint(p, eyes[0][0], eyes[0][1], grados);
        auto [bx, by] = test::turnedPoint(p, eyes[1][0], eyes[1][1], grados);
        const Vector3 a = rig.landing(ax, ay, p.width, p.height), b = rig.landing(bx, by, p.width, p.height);
        const float tilt = std::atan2(b.y - a.y, b.x - a.x) * 180.0f / 3.14159265f;
        EXPECT_LT(std::fabs(tilt), 5.0f) << "turned " << grados << " degrees";
    }
}

TEST(EncuadreReal, APhotoWithoutAFaceIsLeftAsLoaded) {
    RealRig real;
    auto& rig = real.rig;
    FacePicture grey{640, 480, std::vector<std::uint8_t>(640 * 480 * 4, 128)};
    ASSERT_TRUE(real.frame(grey));
    EXPECT_FALSE(rig.encuadre->automatico());
    EXPECT_EQ(rig.foto->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(rig.host.logContains("no face found"));
}

}  // namespace
}  // namespace bc
