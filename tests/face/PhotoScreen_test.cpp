// The photo screen's part end to end on the headless host, with a real face
// photo: picked through the gallery, framed with scripted gestures, captured;
// the face material then holds the framed pixels, and the next step shows.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/AppLook.h"
#include "face/ConstruirFotoCara.h"
#include "face/imgToMaterial.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScriptedClicks.h"
#include "stage/MaterialMaster.h"
#include "tests/face/FaceRig.h"

namespace bc {
namespace {

// Plays a user's whole visit to the photo screen: pick a photo, drag and pinch it, capture it, and
// see the next step appear. ScreenRig loads the screen, taps buttons by name and finds where to
// put the fingers. The test reads the framed area off the screen itself before the capture, then
// requires the face texture to hold exactly those pixels.
std::string testPhoto() {
    return std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png";
}

struct ScreenRig : test::FaceRig {
    Button* siguiente = nullptr;
    ScreenRig() {
        host.registerScene("foto", [this](Engine& e) {
            GameObject& canvas = look::lienzo(e);
            siguiente = &construirFotoCara(e, canvas).siguiente;
        });
        host.loadScene("foto");
        host.runFrames(2);
    }
    // Gives false, without running a frame, when the click could not be made. After a click, three
    // frames let its effects show.
    bool tap(const char* name) {
        if (!clickObject(engine(), host.scriptedInput(), name)) return false;
        host.runFrames(3);
        return true;
    }
    // Corners 0 and 2 lie opposite each other, so their mean is the centre. The object must exist,
    // as the result of find() is used unchecked.
    Vector2 centreOf(const char* name) {
        auto c = host.find(name)->getComponent<RectTransform>()->getScreenCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
};

// Standard deviation of the red channel, as the root of the mean square less the squared mean.
// Half the pixels at 0 and half at 100 give sqrt(5000 - 2500) = 50, and a plain area gives 0. The
// list must not be empty, since its size is the divisor.
double spread(const std::vector<Color32>& px) {
    double sum = 0, sq = 0;
    for (const auto& c : px) sum += c.r, sq += double(c.r) * c.r;
    const double n = static_cast<double>(px.size()), mean = sum / n;
    return std::sqrt(sq / n - mean * mean);
}

TEST(PhotoScreen, AGalleryPhotoFramedByHandBecomesTheFace) {
    if (!std::filesystem::exists(testPhoto()))
        GTEST_SKIP() << "no test photo: " << testPhoto() << " is missing (the corpus folder "
                     << BC_TESTDATA_DIR << ")";
    ScreenRig rig;
    EXPECT_FALSE(rig.host.find("BotonSiguiente")) << "no face yet, no next step";
    rig.gallery().chosenPath = testPhoto();
    ASSERT_TRUE(rig.tap("BotonGaleria"));
    auto* vista = rig.host.find("FotoVista")->getComponent<Image>();
    ASSERT_TRUE(vista->sprite);
    EXPECT_EQ(vista->sprite->texture()->width(), 512);

    // Frame it: drag it up and right, then spread two fingers over it.
    const Vector3 before = vista->transform().position();
    const Vector2 c = rig.centreOf("LineasAjuste");
    auto& s = rig.host.scriptedInput();
    s.drag(0, c, c + Vector2(40, 30), 6);
    // The fingers start 120 apart and finish 240 apart, a ratio of 2. The scale check below asks
    // only for more than 1.2.
    s.nextFrame().touchDown(0, c - Vector2(60, 0)).touchDown(1, c + Vector2(60, 0));
    for (int i = 1; i <= 6; ++i)
        s.nextFrame().touchMove(0, c - Vector2(60.0f + 10 * i, 0)).touchMove(1, c + Vector2(60.0f + 10 * i, 0));
    s.nextFrame().touchUp(0).touchUp(1);
    // Leaves room for the drag's six steps and the eight frames of the pinch.
    rig.host.runFrames(20);
    const Vector3 after = vista->transform().position();
    EXPECT_GT(after.x, before.x);
    EXPECT_GT(vista->transform().localScale().x, 1.2f);

    // What the screen shows inside the frame, without the guide lines.
    auto* snap = rig.host.find("Captura")->getComponent<imgToMaterial>();
    const Rect r = snap->rectanguloCanvas();
    GameObject* lineas = rig.host.find("LineasAjuste");
    GameObject* lineas2 = rig.host.find("LineasAjuste2");
    // Hidden for one drawn frame so that the reference has no lines in it. They are put back
    // before the tap, so the capture has to leave them out by itself.
    lineas->setActive(false);
    lineas2->setActive(false);
    rig.host.runFrames(1);
    // Cut to a whole number and used for both sides, since the snapshot is a square as wide as the
    // frame.
    const int side = static_cast<int>(r.width);
    Texture seen(side, side, TextureFormat::RGB24);
    rig.host.screen().readPixels(seen, r, 0, 0);
    lineas->setActive(true);
    lineas2->setActive(true);

    ASSERT_TRUE(rig.tap("BotonCapturar"));
    ASSERT_TRUE(MaterialMaster::instance);
    auto face = MaterialMaster::instance->getMaterial()->mainTexture();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->width(), side);
    // Compared without tolerance, so nothing inside the frame may move or change between the
    // reference and the capture.
    EXPECT_EQ(face->getPixels(), seen.getPixels());
    // Two blank pictures would also be equal; the spread rules that out.
    EXPECT_GT(spread(face->getPixels()), 20.0) << "the photo, not a plain area";
    rig.host.runFrames(2);
    EXPECT_TRUE(rig.host.find("BotonSiguiente")) << "the next step shows once the face is ready";
    EXPECT_FALSE(rig.host.find("Captura"));
}

}  // namespace
}  // namespace bc
