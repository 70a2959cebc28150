// The menus as a person sees them, rendered headless on today's screen shapes
// and compared with the pictures in tests/app/golden (look at those to review
// the design): tall and ordinary phones, a 3:4 tablet, a phone on its side.
// Every screen also keeps its buttons and texts whole on the screen and apart.

#include <gtest/gtest.h>

#include <functional>

#include "app/RateUs.h"
#include "common/SceneNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

struct ScreenSize {
    int width, height;
};
// The pictures: a 20:9 phone, a 16:9 one, a 3:4 tablet, a 16:9 phone on its side.
const ScreenSize kPictureSizes[] = {{1080, 2400}, {1080, 1920}, {1536, 2048}, {1920, 1080}};
// The layout: those, a 19.5:9 and a 21:9 phone, a small 16:9 one, a tablet on its side.
const ScreenSize kLayoutSizes[] = {{1080, 2400}, {1080, 1920}, {1536, 2048}, {1920, 1080},
                                   {1080, 2340}, {1080, 2520}, {720, 1280},  {2048, 1536}};

// Shows the rate-us dialog of a dance's result screen with four stars chosen.
void showRateUs(AppRig& rig) {
    rig.open(escenas::escenaBaile(1));
    GameObject* panel = nullptr;
    for (GameObject* o : rig.engine().allObjects()) {
        if (o->name() == "RateUs") panel = o;
    }
    ASSERT_TRUE(panel);
    panel->setActive(true);
    rig.host.runFrames(1);
    ASSERT_TRUE(rig.tap("Estrella4"));
}

struct AppScreen {
    const char* name;
    SystemLanguage language;
    std::function<void(AppRig&)> show;
};

const AppScreen kScreens[] = {
    {"splash", SystemLanguage::English,
     [](AppRig& rig) {
         rig.open(escenas::kSplash);
         rig.host.runFor(2.2);  // past the start buttons' lock
     }},
    {"splash_navidad", SystemLanguage::Spanish,
     [](AppRig& rig) {
         rig.host.wallClock().setUtc("2026-12-20 12:00");
         rig.open(escenas::kSplash);
         rig.host.runFor(2.2);
     }},
    {"ajustes", SystemLanguage::Spanish,
     [](AppRig& rig) {
         rig.open(escenas::kSplash);
         rig.host.runFor(2.2);
         ASSERT_TRUE(rig.tap("BotonAjustes"));
     }},
    {"foto", SystemLanguage::English,
     [](AppRig& rig) {
         rig.open(escenas::kPonerCaras);
         rig.host.runFor(0.6);
     }},
    {"bailes", SystemLanguage::Spanish, [](AppRig& rig) { rig.open(escenas::kElegirEscena); }},
    {"bailes_en", SystemLanguage::English, [](AppRig& rig) { rig.open(escenas::kElegirEscena); }},
    {"baile", SystemLanguage::Spanish, [](AppRig& rig) { rig.open(escenas::escenaBaile(4)); }},
    {"rateus", SystemLanguage::Spanish, showRateUs},
    {"gracias", SystemLanguage::English,
     [](AppRig& rig) {
         showRateUs(rig);
         ASSERT_TRUE(rig.tap("RateUsEnviar"));
         rig.host.runFor(1.0);  // faded in, holding
     }},
};

struct Case {
    const AppScreen* screen;
    ScreenSize size;
};

template <std::size_t N>
std::vector<Case> allCases(const ScreenSize (&sizes)[N]) {
    std::vector<Case> cases;
    for (const AppScreen& s : kScreens) {
        for (ScreenSize size : sizes) cases.push_back({&s, size});
    }
    return cases;
}

std::string caseName(const Case& c) {
    return std::string(c.screen->name) + "_" + std::to_string(c.size.width) + "x" +
           std::to_string(c.size.height);
}

class AppLook : public ::testing::TestWithParam<Case> {};
class AppLayout : public ::testing::TestWithParam<Case> {};

// Goldens are kept at most this many pixels on their longer side.
constexpr int kGoldenSide = 512;

TEST_P(AppLook, TheScreenMatchesItsPicture) {
    const Case& c = GetParam();
    AppRig rig({.render = true, .width = c.size.width, .height = c.size.height});
    rig.host.device().language = c.screen->language;
    c.screen->show(rig);
    test::expectMatchesGolden(*rig.renderer(), caseName(c), kGoldenSide);
}

struct Box {
    std::string name;
    float left, bottom, right, top;
    bool button;
    GameObject* object;
};

bool overlaps(const Box& a, const Box& b) {
    const float slack = 1.0f;  // touching edges are fine
    return a.left < b.right - slack && b.left < a.right - slack && a.bottom < b.top - slack &&
           b.bottom < a.top - slack;
}

bool isWithin(const GameObject* o, const GameObject* ancestor) {
    for (const Transform* t = &o->transform(); t; t = t->parent()) {
        if (&t->gameObject() == ancestor) return true;
    }
    return false;
}

// What a person can see or press: active buttons and enabled, non-empty texts,
// in screen pixels.
std::vector<Box> visibleBoxes(AppRig& rig) {
    std::vector<Box> boxes;
    for (GameObject* o : rig.engine().allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const Button* button = o->getComponent<Button>();
        const Text* text = o->getComponent<Text>();
        const bool shownText = text && text->isActiveAndEnabled() && !text->text.empty();
        if (!button && !shownText) continue;
        auto corners = o->getComponent<RectTransform>()->getScreenCorners();
        boxes.push_back({o->name(), corners[0].x, corners[0].y, corners[2].x, corners[2].y,
                         button != nullptr, o});
    }
    return boxes;
}

TEST_P(AppLayout, ButtonsAndTextsLieWholeOnTheScreenAndApart) {
    const Case& c = GetParam();
    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Spanish}) {
        SCOPED_TRACE(systemLanguageName(language));
        AppRig rig({.width = c.size.width, .height = c.size.height});
        rig.host.device().language = language;
        c.screen->show(rig);
        const std::vector<Box> boxes = visibleBoxes(rig);
        ASSERT_FALSE(boxes.empty());
        for (const Box& b : boxes) {
            EXPECT_TRUE(b.left >= -1 && b.bottom >= -1 && b.right <= c.size.width + 1 &&
                        b.top <= c.size.height + 1)
                << b.name << " leaves the screen: " << b.left << "," << b.bottom << " to "
                << b.right << "," << b.top;
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                if (!a.button && !b.button) continue;  // texts over texts are the layout's own
                // A button's own label sits on it.
                if (isWithin(a.object, b.object) || isWithin(b.object, a.object)) continue;
                EXPECT_FALSE(overlaps(a, b)) << a.name << " overlaps " << b.name;
            }
        }
    }
}

const auto kNamed = [](const auto& info) { return caseName(info.param); };
INSTANTIATE_TEST_SUITE_P(Screens, AppLook, ::testing::ValuesIn(allCases(kPictureSizes)), kNamed);
INSTANTIATE_TEST_SUITE_P(Screens, AppLayout, ::testing::ValuesIn(allCases(kLayoutSizes)), kNamed);

}  // namespace
}  // namespace bc
