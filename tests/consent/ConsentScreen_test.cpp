// The consent popup as a person sees it on phone-sized screens: the whole
// panel on the screen, its texts wrapped inside the card.

#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "tests/common/GoldenImage.h"
#include "tests/consent/ConsentWorld.h"

namespace bc::test {
namespace {

// Unlike sinPantalla(), this leaves rendering at its default, because the golden comparison needs
// a captured picture.
HeadlessOptions phone(int width, int height) {
    HeadlessOptions o;
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
}

class ConsentScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ConsentScreen, TheSpanishPanelFitsThePhoneWithEveryLink) {
    const auto [width, height] = GetParam();
    ConsentWorld w(phone(width, height));
    // The language has to be in place before startUp(), since the popup puts in its Spanish texts
    // during those frames.
    w.host.device().language = SystemLanguage::Spanish;
    w.build();
    w.startUp();
    ASSERT_TRUE(w.panelShown());
    // Every part of the card lies on the screen.
    for (const char* name : {"TarjetaGDPR", "TextoGeneralGDPR", "PreguntaGDPR", "AceptarGDPR",
                             "RechazarGDPR", "LinkGDPR1", "LinkGDPR4"}) {
        GameObject* o = w.host.find(name);
        ASSERT_NE(o, nullptr) << name;
        const RectTransform::Corners c = o->getComponent<RectTransform>()->getScreenCorners();
        // Corners are in screen pixels, and half a pixel of slack absorbs layout rounding: on a
        // 1080 wide phone x may run from -0.5 to 1080.5.
        for (const Vector3& p : c) {
            EXPECT_GE(p.x, -0.5f) << name;
            EXPECT_GE(p.y, -0.5f) << name;
            EXPECT_LE(p.x, width + 0.5f) << name;
            EXPECT_LE(p.y, height + 0.5f) << name;
        }
    }
    w.host.runFrames(1);
    // With a longer side of 640 the 1080x2400 picture is compared at 288x640 and the 1080x1920 one
    // at 360x640. The size in the name gives each phone its own golden.
    expectMatchesGoldenIn(w.host.screen(), "tests/consent/golden",
                          "popup-es-" + std::to_string(width) + "x" + std::to_string(height), 640);
}

INSTANTIATE_TEST_SUITE_P(Phones, ConsentScreen,
                         ::testing::Values(std::pair{1080, 2400}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // suffixes, hence "1080x2400".
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace bc::test
