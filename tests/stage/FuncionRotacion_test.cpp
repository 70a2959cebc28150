#include "stage/FuncionRotacion.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/SceneNames.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

// Turns the camera every frame from its update, before the billboard's late update.
class Orbit : public Component {
  public:
    void update() override {
        angle += 0.3f;
        transform().setPosition(Vector3(std::sin(angle) * 10, 3, std::cos(angle) * 10));
    }
    float angle = 0;
};

TEST(FuncionRotacion, FacesTheMainCameraEveryFrameAfterItMoves) {
    test::AppRig rig;
    Engine& e = rig.engine();
    GameObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.addComponent<Orbit>();
    GameObject& sign = e.createObject("Cartel");
    sign.transform().setPosition({1, 0, 2});
    sign.addComponent<FuncionRotacion>();

    for (int i = 0; i < 5; ++i) {
        rig.host.runFrames(1);
        Vector3 toCamera = (cam.transform().position() - sign.transform().position()).normalized();
        Vector3 forward = sign.transform().forward();
        EXPECT_NEAR(Vector3::dot(forward, toCamera), 1.0f, 1e-4f) << "frame " << i;
        EXPECT_NEAR(sign.transform().right().y, 0.0f, 1e-4f) << "upright: the world's up stays up";
    }
}

TEST(FuncionRotacion, WithoutAMainCameraNothingTurns) {
    test::AppRig rig;
    GameObject& sign = rig.engine().createObject("Cartel");
    sign.transform().setEulerAngles({0, 30, 0});
    sign.addComponent<FuncionRotacion>();
    rig.host.runFrames(3);
    EXPECT_NEAR(sign.transform().eulerAngles().y, 30.0f, 1e-3f);
}

// The dance stage's hanging ball (a star at Christmas) faces the camera from
// far behind the stage: the view barely foreshortens it, it stays between the
// background and everything in front, and it reads the same mirrored.
TEST(FuncionRotacion, TheDanceStagesHangingBallFacesTheMainCamera) {
    struct Caso {
        int baile;
        const char* objeto;
    };
    for (const Caso c :
         {Caso{1, "BolaDiscoteca"}, Caso{3, "BolaDiscoteca"}, Caso{6, "EstrellaNavidad"}}) {
        SCOPED_TRACE(c.objeto);
        test::AppRig rig;
        rig.open(escenas::escenaBaile(c.baile));
        rig.host.runFrames(1);
        GameObject* bola = rig.host.find(c.objeto);
        ASSERT_TRUE(bola);
        ASSERT_TRUE(bola->getComponent<FuncionRotacion>());
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        const Vector3 haciaCamara =
            (cam->transform().position() - bola->transform().position()).normalized();
        EXPECT_NEAR(Vector3::dot(bola->transform().forward(), haciaCamara), 1.0f, 1e-4f);

        // On screen: as wide and nearly as tall as drawn, wherever it is turned.
        const auto* r = bola->getComponent<SpriteRenderer>();
        WorldQuad q;
        ASSERT_TRUE(r->worldQuad(q));
        const Vector3 abajo = cam->worldToScreenPoint(q.corners[0]);
        const Vector3 arriba = cam->worldToScreenPoint(q.corners[1]);
        const Vector3 derecha = cam->worldToScreenPoint(q.corners[3]);
        const float pixelesPorUnidad =
            static_cast<float>(cam->pixelHeight()) / (2 * cam->orthographicSize);
        EXPECT_GT((arriba - abajo).magnitude() / pixelesPorUnidad,
                  0.98f * r->sprite->worldHeight());
        EXPECT_NEAR((derecha - abajo).magnitude() / pixelesPorUnidad, r->sprite->worldWidth(),
                    1e-3f);

        // Drawn over the background and behind every other sprite of the stage.
        int delante = 0;
        for (const SpriteRenderer* otro : rig.engine().findObjectsOfType<SpriteRenderer>()) {
            if (otro->transform().isChildOf(bola->transform())) continue;
            if (otro->gameObject().name() == "Fondo") {
                EXPECT_LT(otro->sortingOrder, r->sortingOrder);
            } else {
                EXPECT_GT(otro->sortingOrder, r->sortingOrder) << otro->gameObject().name();
                ++delante;
            }
        }
        EXPECT_GT(delante, 10) << "the dancers' parts and the frame";

        // The same picture mirrored: facing the camera shows it from behind.
        const Texture& t = *r->sprite->texture();
        auto lejos = [](Color32 a, Color32 b) {
            return std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8 ||
                   std::abs(a.a - b.a) > 8;
        };
        int distintos = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width() / 2; ++x)
                distintos += lejos(*t.getPixel(x, y), *t.getPixel(t.width() - 1 - x, y));
        // A smooth edge may come out a little apart on its two sides in a few pixels.
        EXPECT_LE(distintos, t.width() * t.height() / 1000);
    }
}

}  // namespace
}  // namespace bc
