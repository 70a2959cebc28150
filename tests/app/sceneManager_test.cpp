/*
 * Calls the navigation methods directly and checks the scene reached, the stored dance number and
 * which tracks are playing. Most tests go through navigator(), which launches the app first so
 * that a music player exists. A navigation call takes effect when a frame runs, so each scene
 * check follows runFrames(1).
 */
#include "app/sceneManager.h"

#include <gtest/gtest.h>

#include "common/MusicManager.h"
#include "common/SceneNames.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

// A scene of its own holding a sceneManager, after a launch (the music plays).
sceneManager& navigator(AppRig& rig) {
    rig.engine().registerScene(
        "prueba", [](Engine& e) { e.createObject("Navegacion").addComponent<sceneManager>(); });
    // Start-up brings the music player, which lives on into "prueba"; opening "prueba" directly
    // would leave MusicManager::Instance null.
    rig.open(escenas::kInicio);
    rig.engine().loadScene("prueba");
    rig.host.runFrames(1);
    return rig.component<sceneManager>("Navegacion");
}

TEST(sceneManager, GoToDanceWithoutANumberReadsTheStoredDance) {
    // An absent key counts as dance 1, but a stored number outside 1 to 8 opens "1 Ritmo de la
    // noche" instead.
    const struct {
        std::optional<int> stored;
        std::string_view scene;
    } cases[] = {
        {std::nullopt, "1-Piano"},   {0, "1 Ritmo de la noche"}, {1, "1-Piano"},
        {5, "5-Piano navidad"},      {8, "8-Amor Navidad"},      {9, "1 Ritmo de la noche"},
        {-3, "1 Ritmo de la noche"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        AppRig rig;
        sceneManager& nav = navigator(rig);
        if (c.stored) rig.prefs().setInt("baile", *c.stored);
        // Counted after the launch and setInt, so that only a flush made by goToDance() itself
        // would change it.
        const std::size_t flushes = rig.prefs().flushCount();
        nav.goToDance();
        rig.host.runFrames(1);
        EXPECT_EQ(rig.scene(), c.scene);
        EXPECT_EQ(rig.prefs().has("baile"), c.stored.has_value()) << "nothing is written";
        EXPECT_EQ(rig.prefs().flushCount(), flushes);
    }
}

TEST(sceneManager, GoToDanceWithANumberStoresItAndFallsBackToThePiano) {
    const struct {
        int n;
        std::string_view scene;
    } cases[] = {
        {1, "1-Piano"},         {2, "2-Matasuegras"},
        {3, "3-Rock"},          {4, "4-Love is in the air"},
        {5, "5-Piano navidad"}, {6, "6-Matasuegra-Navidad"},
        {7, "7-Rock-Navidad"},  {8, "8-Amor Navidad"},
        {0, "1-Piano"},         {9, "1-Piano"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        AppRig rig;
        sceneManager& nav = navigator(rig);
        nav.goToDance(c.n);
        rig.host.runFrames(1);
        EXPECT_EQ(rig.scene(), c.scene);
        // An out-of-range number is stored too: goToDance(9) opens the piano but leaves 9 behind,
        // and a later goToDance() without a number would then open "1 Ritmo de la noche".
        EXPECT_EQ(rig.prefs().flushedInt("baile"), c.n) << "stored as given, flushed";
    }
}

TEST(sceneManager, GoToDanceLeavesTheMusicAlone) {
    AppRig rig;
    sceneManager& nav = navigator(rig);
    // No frame runs after the call, so the check sees the music before the dance scene has loaded.
    nav.goToDance(3);
    // The dance scene starts its own track once it loads; the button touches nothing.
    EXPECT_TRUE(MusicManager::Instance->splash.lock()->isPlaying());
}

TEST(sceneManager, StartAndDanceSelectStopTheMusicHomeStartsTheMenuMusic) {
    AppRig rig;
    sceneManager& nav = navigator(rig);
    MusicManager& m = *MusicManager::Instance;
    nav.startPressed();
    rig.host.runFrames(1);
    EXPECT_EQ(rig.scene(), escenas::kPonerCaras);
    EXPECT_FALSE(m.splash.lock()->isPlaying());

    // Another track is started before each step, to show that the stop is not limited to the
    // splash music.
    m.PlayB2();
    // The scene has changed, so the sceneManager is looked up again on the new scene's Canvas
    // instead of using nav, which belonged to "prueba".
    rig.component<sceneManager>("Canvas").goToDanceSelect();
    rig.host.runFrames(1);
    EXPECT_EQ(rig.scene(), escenas::kElegirEscena);
    EXPECT_FALSE(m.b2.lock()->isPlaying());

    m.PlayB4();
    rig.component<sceneManager>("Canvas").goToSplash();
    rig.host.runFrames(1);
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_FALSE(m.b4.lock()->isPlaying());
    EXPECT_TRUE(m.splash.lock()->isPlaying());
}

TEST(sceneManager, WithoutAMusicPlayerNavigationStillWorks) {
    AppRig rig;
    rig.engine().registerScene(
        "prueba", [](Engine& e) { e.createObject("Navegacion").addComponent<sceneManager>(); });
    rig.open("prueba");  // no start-up: no player
    // The case means nothing if a player exists, so the test stops here if one does.
    ASSERT_EQ(MusicManager::Instance, nullptr);
    rig.component<sceneManager>("Navegacion").goToSplash();
    rig.host.runFrames(1);
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_TRUE(rig.host.logContains("sceneManager.goToSplash: no music player is running"));
}

}  // namespace
}  // namespace bc
