/*
 * Checks that the component paints the Image on its own object bar green, first on a bare object
 * and then on the title bar of the real photo scene.
 */
#include "app/cambiarColorBarra.h"

#include <gtest/gtest.h>

#include "common/SceneNames.h"
#include "platform/ui/Image.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

TEST(cambiarColorBarra, GivesItsImageTheBarGreenWhenItStarts) {
    test::AppRig rig;
    GameObject& bar = rig.engine().createObject("Barra");
    Image& image = bar.addComponent<Image>();
    // Red differs from the expected green, so the check fails unless the component writes the
    // colour.
    image.color = Color::red();
    bar.addComponent<cambiarColorBarra>();
    rig.host.runFrames(1);
    EXPECT_EQ(image.color, Color(0.616f, 0.902f, 0.165f, 1.0f));
}

TEST(cambiarColorBarra, ThePhotoScreensTitleBarIsTheBarGreen) {
    test::AppRig rig;
    rig.open(escenas::kPonerCaras);
    rig.host.runFrames(1);
    EXPECT_EQ(rig.component<Image>("BarraTitulo").color, Color(0.616f, 0.902f, 0.165f, 1.0f));
}

}  // namespace
}  // namespace bc
