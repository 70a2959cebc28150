#include "stage/FuncionRotacion.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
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

}  // namespace
}  // namespace bc
