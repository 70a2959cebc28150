/*
 * Checks how a Camera maps between world space and screen pixels, how it reacts to its viewport
 * and the screen size, and which camera Camera::main() returns. The mapping tests build a
 * CameraRig, which registers a MemoryScreen with an engine and puts one camera in it. The
 * projection table is run in both directions, so each row tests worldToScreenPoint and its inverse
 * with the same numbers. Nothing is drawn here: the screen only supplies its width and height.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/MemoryScreen.h"

namespace bc {
namespace {

// The screen is registered by address, so the rig must stay where it was built. It is registered
// before the camera is created, and a later screen.resize() is seen by the camera.
struct CameraRig {
    Engine engine;
    MemoryScreen screen;
    Camera* camera;
    CameraRig(int w, int h, bool ortho, Vector3 position, Vector3 euler = {}) : screen(w, h) {
        engine.services().set<Screen>(&screen);
        GameObject& o = engine.createObject("cam");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        camera = &o.addComponent<Camera>();
        camera->orthographic = ortho;
    }
};

// The failure is reported at this line and not at the caller's, so the label is what tells which
// comparison failed. EXPECT_TRUE lets the test go on to its next check.
void expectNear(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_TRUE(approximately(got, want, 1e-3f))
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x
        << ", " << want.y << ", " << want.z << ")";
}

struct ProjectionCase {
    const char* name;
    bool ortho;
    // Half the view height in world units for an orthographic camera, or the vertical angle in
    // degrees for a perspective one. With 90 degrees the half height equals the depth, so (0, 2,
    // 2) lands on the top edge.
    float sizeOrFov;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    // Fractions of the screen: x, y, width, height. {0.5, 0, 0.5, 1} on 200 x 100 covers pixels
    // 100 to 200, so its centre is x = 150.
    Rect viewport;
    Vector3 world;
    Vector3 screen;  // pixels, origin bottom-left, z = depth
};

// Screen 200 x 100 (aspect 2) unless the viewport narrows it.
const ProjectionCase kCases[] = {
    {"ortho centre", true, 5, {0, 0, -10}, {}, {0, 0, 1, 1}, {0, 0, 0}, {100, 50, 10}},
    {"ortho top-right corner", true, 5, {0, 0, -10}, {}, {0, 0, 1, 1}, {10, 5, 0}, {200, 100, 10}},
    {"ortho bottom-left, depth does not shrink",
     true,
     5,
     {1, 1, -10},
     {},
     {0, 0, 1, 1},
     {-9, -4, 40},
     {0, 0, 50}},
    {"perspective on the axis", false, 90, {0, 0, 0}, {}, {0, 0, 1, 1}, {0, 0, 5}, {100, 50, 5}},
    {"perspective at the top edge",
     false,
     90,
     {0, 0, 0},
     {},
     {0, 0, 1, 1},
     {0, 2, 2},
     {100, 100, 2}},
    {"perspective right edge, aspect widens",
     false,
     90,
     {0, 0, 0},
     {},
     {0, 0, 1, 1},
     {4, 0, 2},
     {200, 50, 2}},
    {"perspective looking along +X",
     false,
     90,
     {0, 0, 0},
     {0, 90, 0},
     {0, 0, 1, 1},
     {3, 0, -6},
     {200, 50, 3}},
    {"camera looking down",
     true,
     5,
     {0, 10, 0},
     {90, 0, 0},
     {0, 0, 1, 1},
     {0, 0, 5},
     {100, 100, 10}},
    {"right-half viewport", true, 5, {0, 0, -10}, {}, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {150, 50, 10}},
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const ProjectionCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraProjection : public ::testing::TestWithParam<ProjectionCase> {};

// For the top-right corner case, size 5 and aspect 2 give half extents of 10 x 5, so (10, 5, 0)
// seen from z = -10 becomes pixel (200, 100) at depth 10. The way back needs that depth in z,
// since a pixel alone names a whole line of points.
TEST_P(CameraProjection, WorldToScreenAndBack) {
    const ProjectionCase& c = GetParam();
    CameraRig rig(200, 100, c.ortho, c.cameraPosition, c.cameraEuler);
    // Both fields get the value; the projection mode decides which one counts.
    rig.camera->orthographicSize = c.sizeOrFov;
    rig.camera->fieldOfView = c.sizeOrFov;
    rig.camera->rect = c.viewport;
    expectNear(rig.camera->worldToScreenPoint(c.world), c.screen, "world to screen");
    expectNear(rig.camera->screenToWorldPoint(c.screen), c.world, "screen to world");
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraProjection, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // Test names must be unique and free of spaces and punctuation, so
                             // "ortho top-right corner" becomes ortho_top_right_corner. Two case
                             // names that differ only in punctuation would clash.
                             std::string n = info.param.name;
                             for (char& ch : n) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

TEST(Camera, ScreenPointAtDepthZeroIsTheCameraPlane) {
    CameraRig persp(200, 100, false, {1, 2, -3});
    // Every ray of a perspective camera starts at the camera.
    expectNear(persp.camera->screenToWorldPoint({37, 81, 0}), {1, 2, -3}, "perspective");
    // No size is set, so the numbers rest on a default half height of 5: 10 pixels per unit, and
    // 50 pixels right and 25 up add (5, 2.5) to (1, 2).
    CameraRig ortho(200, 100, true, {1, 2, -3});
    // An orthographic camera's plane spans its view: (150, 75) is a quarter up and right.
    expectNear(ortho.camera->screenToWorldPoint({150, 75, 0}), {6, 4.5f, -3}, "orthographic");
}

TEST(Camera, RayFromTheScreenCentreRunsAlongForward) {
    CameraRig rig(200, 100, false, {0, 0, -10}, {0, 90, 0});
    Ray ray = rig.camera->screenPointToRay({100, 50, 0});
    expectNear(ray.direction, {1, 0, 0}, "direction");
    // Unlike a screen point at depth 0, the ray starts at the near plane, here that distance along
    // +X from the camera.
    expectNear(ray.origin, {rig.camera->nearClipPlane, 0, -10}, "origin on the near plane");
}

TEST(Camera, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& untagged = engine.createObject("untagged");
    untagged.addComponent<Camera>();
    GameObject& hidden = engine.createObject("hidden");
    hidden.setTag("MainCamera");
    hidden.addComponent<Camera>();
    hidden.setActive(false);
    GameObject& disabled = engine.createObject("disabled");
    disabled.setTag("MainCamera");
    disabled.addComponent<Camera>().setEnabled(false);
    // Each of the three cameras so far fails one condition: no tag, an inactive object, a disabled
    // component.
    EXPECT_EQ(Camera::main(), nullptr);

    GameObject& first = engine.createObject("first");
    first.setTag("MainCamera");
    Camera& expected = first.addComponent<Camera>();
    GameObject& second = engine.createObject("second");
    second.setTag("MainCamera");
    second.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &expected);

    // Deactivating the first match must move the answer on, so a remembered result would fail
    // here.
    first.setActive(false);
    EXPECT_EQ(Camera::main(), second.getComponent<Camera>());
}

TEST(Camera, AspectAndPixelRectFollowTheScreen) {
    CameraRig rig(300, 600, true, {0, 0, -10});
    EXPECT_FLOAT_EQ(rig.camera->aspect(), 0.5f);
    // On 300 x 600 the left and bottom edges are at 75 and 300, leaving 225 x 300 up to the
    // screen's edges.
    rig.camera->rect = {0.25f, 0.5f, 1.0f, 1.0f};  // reaches past the screen: kept inside
    Rect r = rig.camera->pixelRect();
    EXPECT_EQ(r, Rect(75, 300, 225, 300));
    // The same fractions are applied to the new size: 400 - 100 = 300 wide and 200 - 100 = 100
    // high.
    rig.screen.resize(400, 200);
    EXPECT_EQ(rig.camera->pixelWidth(), 300);
    EXPECT_EQ(rig.camera->pixelHeight(), 100);
}

}  // namespace
}  // namespace bc
