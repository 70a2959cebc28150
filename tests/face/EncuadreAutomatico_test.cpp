// The automatic framing with the fake face finder: the face box lands upright
// in the face frame, a photo without a face stays as loaded, an older photo's
// answer is dropped, the reset puts the framing back, and a scene gone while
// the finder runs is left alone.

#include "face/EncuadreAutomatico.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "face/OpenGalleryPlugin.h"
#include "platform/ui/Image.h"
#include "tests/face/FramingRig.h"

namespace bc {
namespace {

using test::FramingRig;
using test::kMarco;

TEST(EncuadreAutomatico, PutsTheFaceUprightInTheFrame) {
    for (float roll : {0.0f, 20.0f, -25.0f}) {
        FramingRig rig;
        FoundFace face;
        face.x = 500, face.y = 150, face.width = 160, face.height = 160, face.rollDegrees = roll;
        rig.faces().setFaces({face});
        rig.pick(rig.png("p.png", 800, 600, test::gris));
        ASSERT_TRUE(rig.settle());
        ASSERT_TRUE(rig.encuadre->automatico());
        const Vector3 centre = rig.landing(580, 230, 800, 600);
        const Vector3 frame = rig.marco->transform().localPosition();
        EXPECT_LT(Vector3::distance(centre, frame), kMarco / 10) << roll;
        EXPECT_NEAR(rig.foto->transform().localEulerAngles().z, std::fmod(360 - roll, 360.0f), 0.01f) << roll;
        // The box fills the frame: 1.39 box sides across it.
        const float across = Vector3::distance(rig.landing(500, 230, 800, 600), rig.landing(660, 230, 800, 600));
        EXPECT_NEAR(across * EncuadreAutomatico::kLadoPorCaja, kMarco, 1.0f) << roll;
        EXPECT_EQ(rig.faces().calls(), 1);
    }
}

TEST(EncuadreAutomatico, OfSeveralFacesTheLargestIsFramed) {
    FramingRig rig;
    FoundFace small{50, 50, 60, 60, 0, 1.2}, large{400, 200, 180, 180, 0, 1}, middle{600, 300, 100, 100, 0, 1.1};
    rig.faces().setFaces({small, large, middle});  // whatever order the finder gives
    rig.pick(rig.png("p.png", 800, 600, test::gris));
    ASSERT_TRUE(rig.settle());
    const auto expected = EncuadreAutomatico::calcular(large, 800, 600, {1200, 900}, {0, 100, 0}, kMarco);
    ASSERT_TRUE(rig.encuadre->automatico());
    EXPECT_FLOAT_EQ(rig.encuadre->automatico()->escala, expected.escala);
    EXPECT_FLOAT_EQ(rig.encuadre->automatico()->posicion.x, expected.posicion.x);
}

TEST(EncuadreAutomatico, ABoxFarLessSureThanTheBestIsNoFaceHoweverLarge) {
    const FoundFace face{200, 80, 90, 90, 0, 0.61}, badge{90, 300, 105, 105, 0, 0.31};
    ASSERT_TRUE(EncuadreAutomatico::caraMayor({badge, face}));
    EXPECT_EQ(EncuadreAutomatico::caraMayor({badge, face})->x, 200);
    EXPECT_EQ(EncuadreAutomatico::caraMayor({FoundFace{1, 1, 9, 9, 0, 0.4}, FoundFace{5, 5, 20, 20, 0, 0.3}})->x, 5);
    EXPECT_EQ(EncuadreAutomatico::caraMayor({FoundFace{1, 1, 9, 9, 0, 0.6}, FoundFace{5, 5, 20, 20, 0, 0.3}})->x, 1);
    EXPECT_FALSE(EncuadreAutomatico::caraMayor({}));
}

TEST(EncuadreAutomatico, APhotoWithoutAFaceStaysAsLoaded) {
    FramingRig rig;
    rig.pick(rig.png("p.png", 800, 600, test::gris));
    ASSERT_TRUE(rig.settle());
    EXPECT_FALSE(rig.encuadre->automatico());
    EXPECT_TRUE(rig.host.logContains("no face found"));
    EXPECT_EQ(rig.foto->transform().localScale(), Vector3(1, 1, 1));
    // Covering the area: the shorter side along its 900 units.
    EXPECT_EQ(rig.foto->getComponent<RectTransform>()->sizeDelta(), Vector2(1200, 900));
}

TEST(EncuadreAutomatico, TheAnswerForAnOlderPhotoIsDropped) {
    FramingRig rig;
    FoundFace face;
    face.x = 100, face.y = 100, face.width = 100, face.height = 100;
    rig.faces().setFaces({face});
    rig.pick(rig.png("a.png", 800, 600, test::gris));
    rig.pick(rig.png("b.png", 600, 800, test::gris));
    ASSERT_TRUE(rig.settle());
    ASSERT_TRUE(rig.encuadre->automatico());
    const auto expected = EncuadreAutomatico::calcular(face, 600, 800, {900, 1200}, {0, 100, 0}, kMarco);
    EXPECT_FLOAT_EQ(rig.encuadre->automatico()->escala, expected.escala);
}

TEST(EncuadreAutomatico, ResetPutsTheAutomaticFramingBack) {
    FramingRig rig;
    FoundFace face;
    face.x = 300, face.y = 200, face.width = 200, face.height = 200, face.rollDegrees = 10;
    rig.faces().setFaces({face});
    rig.pick(rig.png("p.png", 800, 600, test::gris));
    ASSERT_TRUE(rig.settle());
    const Vector3 framed = rig.foto->transform().localPosition();
    rig.foto->transform().setLocalPosition({5, 5, 0});
    rig.foto->transform().setLocalScale({3, 3, 1});
    rig.encuadre->ResetEncuadre();
    EXPECT_EQ(rig.foto->transform().localPosition(), framed);
    EXPECT_FLOAT_EQ(rig.foto->transform().localScale().x, rig.encuadre->automatico()->escala);
}

TEST(EncuadreAutomatico, AFrameRunningOutsideThePhotoIsShrunkAndShiftedIn) {
    FoundFace face;
    face.x = 0, face.y = 0, face.width = 400, face.height = 400;
    const auto e = EncuadreAutomatico::calcular(face, 500, 500, {500, 500}, {0, 0, 0}, 500);
    // 1.39 x 400 = 556 does not fit: the square is the whole photo.
    EXPECT_FLOAT_EQ(e.escala, 1.0f);
    EXPECT_NEAR(e.posicion.x, 0, 1e-3);
    EXPECT_NEAR(e.posicion.y, 0, 1e-3);
}

TEST(EncuadreAutomatico, TheFinderIsReadiedOnceBeforeAnyPhoto) {
    FramingRig rig;
    rig.host.runFrames(1);
    rig.pick(rig.png("p.png", 800, 600, test::gris));
    ASSERT_TRUE(rig.settle());
    rig.pick(rig.png("q.png", 800, 600, test::gris));
    ASSERT_TRUE(rig.settle());
    // The readying runs on a thread of its own: wait for it in real time.
    for (int i = 0; i < 300 && rig.faces().preparations() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(rig.faces().preparations(), 1);
    EXPECT_EQ(rig.faces().calls(), 2);
}

TEST(EncuadreAutomatico, ALeftSceneGetsNoAnswer) {
    FramingRig rig;
    rig.faces().setFaces({FoundFace{10, 10, 50, 50, 0, 1}});
    rig.host.registerScene("otra", [](Engine&) {});
    rig.pick(rig.png("p.png", 800, 600, test::gris));
    rig.host.loadScene("otra");
    rig.host.runFrames(3);
    EXPECT_FALSE(rig.host.logContains("the face is framed"));
}

}  // namespace
}  // namespace bc

namespace bc {
namespace {

// The astronaut photo's face as a detector boxes it, and her eyes, in its
// 512 x 512 pixels (top-left origin); variants turn, scale and mirror them as
// the photo would be, and the finder reports each variant's box and roll.
struct Variante {
    float grados;  // counter-clockwise on screen
    float escala;
    bool espejo;
};

Vector2 mover(Vector2 p, const Variante& v, float lado) {
    if (v.espejo) p.x = lado - p.x;
    const float c = lado * 0.5f, a = v.grados * 3.14159265f / 180.0f;
    const Vector2 d = p - Vector2(c, c);
    // y grows downward here, so a counter-clockwise turn on screen is this.
    const Vector2 r(c + d.x * std::cos(a) + d.y * std::sin(a), c - d.x * std::sin(a) + d.y * std::cos(a));
    return r * v.escala;
}

TEST(EncuadreAutomatico, TurnedScaledAndMirroredFacesEndUprightInTheFrame) {
    const Vector2 caja(165 + 55, 75 + 55), ojoIzq(196, 124), ojoDer(250, 124);
    for (float grados = -25; grados <= 25; grados += 5) {
        for (float escala : {1.0f, 0.5f}) {
            for (bool espejo : {false, true}) {
                const Variante v{grados, escala, espejo};
                const float lado = 512 * escala;
                FramingRig rig;
                const Vector2 c = mover(caja, v, 512);
                FoundFace face;
                face.width = face.height = 110 * escala;
                face.x = c.x - face.width / 2, face.y = c.y - face.height / 2;
                face.rollDegrees = grados;
                rig.faces().setFaces({face});
                rig.pick(rig.png("v.png", static_cast<int>(lado), static_cast<int>(lado), test::gris));
                ASSERT_TRUE(rig.settle());
                const int n = static_cast<int>(lado);
                const Vector2 a = mover(ojoIzq, v, 512), b = mover(ojoDer, v, 512);
                const Vector3 la = rig.landing(a.x, a.y, n, n), lb = rig.landing(b.x, b.y, n, n);
                const float inclinacion =
                    std::atan2(lb.y - la.y, lb.x - la.x) * 180.0f / 3.14159265f;
                const float nivel = std::min(std::fabs(inclinacion), std::fabs(std::fabs(inclinacion) - 180));
                EXPECT_LT(nivel, 5.0f) << grados << " " << escala << " " << espejo;
                const Vector3 centro = rig.landing(c.x, c.y, n, n);
                EXPECT_LT(Vector3::distance(centro, rig.marco->transform().localPosition()), kMarco / 10)
                    << grados << " " << escala << " " << espejo;
            }
        }
    }
}

}  // namespace
}  // namespace bc
