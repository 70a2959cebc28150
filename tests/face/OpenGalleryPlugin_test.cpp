// Photo import: the camera, gallery and file routes into the photo view, their
// stored entries, the gallery's preview quad, undecodable files, the PNG-only
// filter, and answers that come back after the photo screen is gone.

#include "face/OpenGalleryPlugin.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "tests/face/FaceRig.h"

namespace bc {
namespace {

// Drives the photo import plugin through fake camera and gallery services. Each test builds a
// fresh rig: a scene with a tagged main camera, a hidden Image and the plugin wired to it. The
// test sets the path a service will answer with, calls the plugin's click or pick entry, and runs
// frames so that the answer can arrive. It then reads the image's sprite, the stored entries and
// the log. Setting holdAnswers keeps an answer back until deliver(), so the state in between can
// be checked too.
struct ImportRig : test::FaceRig {
    OpenGalleryPlugin* plugin = nullptr;
    Image* vista = nullptr;
    int avisos = 0;
    ImportRig() {
        open([this](Engine& e, GameObject& canvas) {
            GameObject& cam = e.createObject("Main Camera");
            cam.setTag("MainCamera");
            cam.addComponent<Camera>();
            // Off the origin, so a preview quad placed relative to the world instead of the camera
            // would miss the point the gallery test expects.
            cam.transform().setPosition({1, 2, -10});
            GameObject& foto = createUiObject(e, "FotoVista", &canvas);
            vista = &foto.addComponent<Image>();
            // Starts hidden and, below, half transparent, so the camera test's checks for an
            // active, opaque white view pass only if the plugin changes both.
            foto.setActive(false);
            vista->color = Color(1, 1, 1, 0.5f);
            plugin = &canvas.addComponent<OpenGalleryPlugin>();
            plugin->imgNueva = vista->handle<Image>();
            plugin->avisoSinCamara = [this] { ++avisos; };
        });
    }
    // Null while no sprite has been set, which is how the tests tell that no photo was shown.
    std::shared_ptr<Sprite> shown() const { return vista->sprite; }
};

TEST(OpenGalleryPlugin, StartsWithAPlaceholderAndAsksForTheCamera) {
    ImportRig rig;
    ASSERT_TRUE(rig.plugin->texture);
    EXPECT_EQ(rig.plugin->texture->width(), 2);
    EXPECT_EQ(rig.camera().permissionRequests, 1);
}

// The longer side is brought down to the 1080 limit and the other follows: 1080 / 4000 = 0.27, and
// 3000 * 0.27 = 810.
TEST(OpenGalleryPlugin, ACameraPhotoOf4000x3000IsShownFromA1080x810Texture) {
    ImportRig rig;
    rig.camera().picturePath = rig.png("big.png", 4000, 3000, test::gris);
    // With the answer held, everything checked before deliver() is the work of the click alone.
    rig.camera().holdAnswers = true;
    rig.plugin->OnClickOpenGalleryCamera(true);
    // Set at once, before the camera screen returns anything.
    EXPECT_EQ(rig.prefs().getInt("stopLoading", 0), 1);
    EXPECT_TRUE(rig.vista->gameObject().activeSelf());
    EXPECT_EQ(rig.vista->color, Color(1, 1, 1, 1));
    // The view opens empty; the sprite arrives only with the picture.
    EXPECT_EQ(rig.shown(), nullptr);
    EXPECT_TRUE(rig.host.logContains("Permission result: Granted"));
    rig.camera().deliver();
    rig.host.runFrames(1);
    ASSERT_TRUE(rig.shown());
    EXPECT_EQ(rig.shown()->texture()->width(), 1080);
    EXPECT_EQ(rig.shown()->texture()->height(), 810);
    EXPECT_FALSE(rig.shown()->texture()->isReadable());
    EXPECT_EQ(rig.shown()->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(rig.shown()->pixelsPerUnit(), 100.0f);
    // This route replaces the start placeholder with the texture on show, unlike the gallery
    // route, which leaves the plugin's texture as it was.
    EXPECT_EQ(rig.plugin->texture, rig.shown()->texture());
    EXPECT_EQ(rig.prefs().getString("imagesPath", ""), rig.camera().picturePath);
    ASSERT_EQ(rig.camera().requests.size(), 1u);
    EXPECT_EQ(rig.camera().requests[0].maxSize, 1080);
    EXPECT_TRUE(rig.camera().requests[0].saveAsJpeg);
}

TEST(OpenGalleryPlugin, AGalleryPhotoShowsOnAPreviewQuadForFiveSecondsAndTouchesNoEntry) {
    ImportRig rig;
    rig.gallery().chosenPath = rig.png("g.png", 400, 300, test::gris);
    rig.plugin->OnClickOpenGalleryCamera(false);
    rig.host.runFrames(1);
    ASSERT_EQ(rig.gallery().requests.size(), 1u);
    EXPECT_EQ(rig.gallery().requests[0].title, "Select a PNG image");
    EXPECT_EQ(rig.gallery().requests[0].mimeType, "image/png");
    ASSERT_TRUE(rig.shown());
    EXPECT_EQ(rig.shown()->texture()->width(), 400);
    EXPECT_NE(rig.shown()->texture(), rig.plugin->texture);  // the gallery keeps its own
    GameObject* quad = rig.host.find("VistaPreviaFoto");
    ASSERT_TRUE(quad);
    Camera* cam = Camera::main();
    // The quad belongs 2.5 units along the camera's line of sight. Its height is the photo's
    // ratio, 300 / 400 = 0.75, for a width of 1.
    const Vector3 expected = cam->transform().position() + cam->transform().forward() * 2.5f;
    EXPECT_LT(Vector3::distance(quad->transform().position(), expected), 1e-4f);
    EXPECT_LT(Vector3::distance(quad->transform().forward(), cam->transform().forward()), 1e-4f);
    EXPECT_NEAR(quad->transform().localScale().y, 0.75f, 1e-6);
    EXPECT_FALSE(rig.prefs().has("imagesPath"));
    EXPECT_FALSE(rig.prefs().has("stopLoading"));
    // After 4.8 s the quad must still be there, and after 4.8 + 0.3 = 5.1 s it must be gone. The
    // gap on both sides of five seconds leaves room for the length of a frame.
    rig.host.runFor(4.8);
    EXPECT_TRUE(rig.host.find("VistaPreviaFoto"));
    rig.host.runFor(0.3);
    EXPECT_FALSE(rig.host.find("VistaPreviaFoto"));
}

TEST(OpenGalleryPlugin, AnUndecodableFileLeavesThePhotoViewOnEveryRoute) {
    for (const char* route : {"camera", "gallery", "file"}) {
        ImportRig rig;
        // An earlier sprite is put in first, so a failed load has to keep this very object; a
        // check against null could not tell keeping from clearing.
        auto before = Sprite::wholeTexture(std::make_shared<Texture>(8, 8));
        rig.vista->sprite = before;
        // The first eight bytes are the real PNG signature, so the gallery's type filter lets the
        // file through and the failure comes from decoding.
        std::string bad = rig.write("bad.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3});
        if (std::string(route) == "camera") {
            rig.camera().picturePath = bad;
            rig.plugin->OnClickOpenGalleryCamera(true);
        } else if (std::string(route) == "gallery") {
            rig.gallery().chosenPath = bad;
            rig.plugin->OnClickOpenGalleryCamera(false);
        } else {
            rig.plugin->OnPhotoPick(bad);
        }
        rig.host.runFrames(3);
        EXPECT_EQ(rig.shown(), before) << route;
        EXPECT_TRUE(rig.host.logContains("Couldn't load texture from " + bad)) << route;
        // The camera and file routes store the path even when the file can't be decoded, so the
        // entry doesn't prove that a photo was shown. The gallery route stores none.
        if (std::string(route) != "gallery") {
            EXPECT_EQ(rig.prefs().getString("imagesPath", ""), bad) << route;
        }
    }
}

TEST(OpenGalleryPlugin, TheFileRouteShowsThePhotoThenStopsTheLoadingText) {
    ImportRig rig;
    std::string path = rig.png("f.png", 300, 200, test::gris);
    rig.plugin->OnPhotoPick(path);
    EXPECT_EQ(rig.prefs().getString("imagesPath", ""), path);
    // The path is stored during the call, but stopLoading follows only in the frames after it,
    // with the photo. The camera route sets it already at the click.
    EXPECT_FALSE(rig.prefs().has("stopLoading"));
    rig.host.runFrames(3);
    ASSERT_TRUE(rig.shown());
    EXPECT_EQ(rig.shown()->texture()->width(), 300);
    EXPECT_EQ(rig.prefs().getInt("stopLoading", 0), 1);
}

TEST(OpenGalleryPlugin, TheGalleryOffersOnlyPngFiles) {
    ImportRig rig;
    // A JPEG, whatever its name says, is not offered under "image/png".
    rig.gallery().chosenPath = rig.write("photo.png", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'});
    rig.plugin->OnClickOpenGalleryCamera(false);
    rig.host.runFrames(2);
    EXPECT_EQ(rig.shown(), nullptr);
    // This line shows that the gallery did answer, so the missing sprite is not just an answer
    // still on its way.
    EXPECT_TRUE(rig.host.logContains("Image path: "));
}

TEST(OpenGalleryPlugin, CancelledCameraLogsAnEmptyPathAndStoresIt) {
    ImportRig rig;
    rig.camera().picturePath = "";
    rig.plugin->OnClickOpenGalleryCamera(true);
    rig.host.runFrames(2);
    EXPECT_TRUE(rig.prefs().has("imagesPath"));
    // The default "x" would come back if the entry were absent, so "" means an empty path was
    // really stored.
    EXPECT_EQ(rig.prefs().getString("imagesPath", "x"), "");
    EXPECT_EQ(rig.prefs().getInt("stopLoading", 0), 1);
    EXPECT_EQ(rig.shown(), nullptr);
}

TEST(OpenGalleryPlugin, NoCameraSaysSoAndAsksNothing) {
    ImportRig rig;
    rig.camera().cameraPresent = false;
    rig.plugin->OnClickOpenGalleryCamera(true);
    EXPECT_EQ(rig.avisos, 1);
    EXPECT_TRUE(rig.camera().requests.empty());
}

TEST(OpenGalleryPlugin, AnswersAfterThePhotoScreenIsGoneAreDropped) {
    ImportRig rig;
    rig.host.registerScene("otra", [](Engine&) {});
    rig.camera().picturePath = rig.png("c.png", 64, 64, test::gris);
    rig.camera().holdAnswers = true;
    rig.gallery().chosenPath = rig.png("g.png", 64, 64, test::gris);
    rig.gallery().holdAnswers = true;
    rig.plugin->OnClickOpenGalleryCamera(true);
    rig.plugin->OnClickOpenGalleryCamera(false);
    // Both requests are still open when the scene changes, and the answers are delivered only
    // after a frame of the new scene.
    rig.host.loadScene("otra");
    rig.host.runFrames(1);
    rig.camera().deliver();
    rig.gallery().deliver();
    rig.host.runFrames(2);
    // Looks only at the log and the scene, because vista and plugin point into the screen that was
    // left.
    EXPECT_FALSE(rig.host.logContains("Image path: "));
    EXPECT_FALSE(rig.host.find("VistaPreviaFoto"));
}

}  // namespace
}  // namespace bc
