/*
 * Runs the kPonerCaras scene on the headless host and checks its loading label, which goes round
 * from no dots to three, and the two ways back to the menu. watch() runs frame by frame and notes
 * each new text with the engine's time, so a test can judge both the order and the spacing. The
 * stop signal travels through the "stopLoading" preference: the screen sets it to 0 when it
 * starts, and a later 1 ends the steps.
 */
#include "app/ImgSelectionSceneController.h"

#include <gtest/gtest.h>

#include "common/SceneNames.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

struct Change {
    std::string text;
    double at;
};

// The texts the loading label shows over `seconds`, each with the time it appeared.
std::vector<Change> watch(AppRig& rig, double seconds) {
    std::vector<Change> changes;
    Text& label = *rig.host.find("LoadingText")->getComponent<Text>();
    // The text already showing is the baseline, so a label that never changes gives an empty list.
    std::string last = label.text;
    const double end = rig.engine().time().timeExact() + seconds;
    while (rig.engine().time().timeExact() < end) {
        rig.host.runFrames(1);
        if (label.text != last) {
            last = label.text;
            changes.push_back({last, rig.engine().time().timeExact()});
        }
    }
    return changes;
}

TEST(ImgSelectionSceneController, TheDotsStepEveryQuarterSecondUntilStopped) {
    AppRig rig;
    rig.prefs().preload("stopLoading", 1);  // left by a previous visit
    rig.open(escenas::kPonerCaras);
    EXPECT_EQ(rig.prefs().getInt("stopLoading", -1), 0) << "cleared when the screen starts";
    EXPECT_EQ(rig.prefs().flushedInt("stopLoading"), 1) << "without a flush";

    // Five steps of 0.25 s take 1.25 s; the rest leaves room for steps that wait for the next
    // frame.
    std::vector<Change> changes = watch(rig, 1.4);
    ASSERT_GE(changes.size(), 5u);
    const char* expected[] = {"Loading.", "Loading..", "Loading...", "Loading", "Loading."};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(changes[i].text, expected[i]) << i;
        if (i > 0) {
            const double gap = changes[i].at - changes[i - 1].at;
            EXPECT_GE(gap, 0.25 - 1e-6) << i;
            EXPECT_LE(gap, 0.25 + 2.0 / 30) << i;
        }
    }

    // The photo import asks it to stop: at most one more step, then nothing.
    rig.prefs().setInt("stopLoading", 1);
    // Up to six steps would fit in 1.5 s if the animation were still running.
    std::vector<Change> after = watch(rig, 1.5);
    EXPECT_LE(after.size(), 1u);
}

TEST(ImgSelectionSceneController, AnUnknownPhaseLeavesTheTextButKeepsChecking) {
    AppRig rig;
    rig.open(escenas::kPonerCaras);
    auto& controller = rig.component<ImgSelectionSceneController>("Canvas");
    controller.pointActual = 7;
    EXPECT_TRUE(watch(rig, 0.6).empty());
    controller.pointActual = 0;
    // The window is longer than one step and shorter than two, so exactly one change is due.
    std::vector<Change> changes = watch(rig, 0.3);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].text, "Loading.");
}

TEST(ImgSelectionSceneController, TheBackButtonAndTheHomeButtonGoToTheMenu) {
    {
        AppRig rig;
        rig.open(escenas::kPonerCaras);
        rig.script.pressKey(Key::Escape);
        rig.host.runFrames(2);
        EXPECT_EQ(rig.scene(), escenas::kMenu);
        EXPECT_TRUE(rig.host.find("BotonEmpezar")) << "the menu is the app's main menu";
    }
    {
        AppRig rig;
        rig.open(escenas::kPonerCaras);
        ASSERT_TRUE(rig.tap("BotonInicio"));
        EXPECT_EQ(rig.scene(), escenas::kMenu);
    }
}

}  // namespace
}  // namespace bc
