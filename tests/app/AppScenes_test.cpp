/*
 * Drives the app's registered scenes through an AppRig: open a scene, tap buttons by object name,
 * then check the scene reached, its objects or what was stored. Each case builds its own rig, so
 * scenes, preferences and log start afresh. Time passes only as the tests run frames or seconds,
 * which is why the start buttons need a wait before they take a tap. MusicManager::Instance is
 * reached statically and is used only after start-up has been opened.
 */
#include "app/AppScenes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/MusicManager.h"
#include "common/SceneNames.h"
#include "common/StoredEntries.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "stage/ConstruirPortadorCara.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

TEST(AppScenes, EveryNamedSceneIsRegisteredAndBuildsCleanly) {
    std::vector<std::string_view> names = {
        escenas::kInicio, escenas::kSplash,         escenas::kPonerCaras, escenas::kElegirEscena,
        escenas::kMenu,   escenas::kRitmoDeLaNoche, escenas::kMainScene};
    for (int n = 1; n <= 8; ++n) names.push_back(escenas::escenaBaile(n));
    for (std::string_view name : names) {
        SCOPED_TRACE(name);
        // A new rig for each name keeps one scene's errors from being counted against the next.
        AppRig rig;
        {
            // What start-up leaves behind for every later scene: the dance stage
            // needs the music player and the face holder.
            Engine::BuildScope survivors(rig.engine());
            crearReproductorMusica(rig.engine());
            construirPortadorCara(rig.engine());
        }
        rig.open(name);
        // Building alone is not enough: the frames let the components' first updates run, so that
        // their complaints are caught too.
        rig.host.runFrames(2);
        EXPECT_EQ(rig.appErrors(/*warningsToo=*/true), std::vector<std::string>{});
    }
}

TEST(AppScenes, TheRoadFromLaunchToADanceAndBackHome) {
    AppRig rig;
    rig.open(escenas::kInicio);
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    // The splash buttons ignore taps for their first two seconds; 2.1 is just past that.
    rig.host.runFor(2.1);
    ASSERT_TRUE(rig.tap("BotonEmpezar"));
    EXPECT_EQ(rig.scene(), escenas::kPonerCaras);
    ASSERT_TRUE(rig.tap("BotonCapturar"));  // the next step shows once the face is taken
    ASSERT_TRUE(rig.tap("BotonSiguiente"));
    EXPECT_EQ(rig.scene(), escenas::kElegirEscena);
    ASSERT_TRUE(rig.tap("BotonBaile7"));
    // The literal name, not escenaBaile(7), so a change in the numbering of the scenes shows up
    // here.
    EXPECT_EQ(rig.scene(), "7-Rock-Navidad");
    // Reads the flushed value, so the chosen dance must have been written out, not just set in
    // memory.
    EXPECT_EQ(rig.prefs().flushedInt("baile"), 7);
    ASSERT_TRUE(rig.tap("BotonOtroBaile"));
    EXPECT_EQ(rig.scene(), escenas::kElegirEscena);
    ASSERT_TRUE(rig.tap("BotonBaile2"));
    EXPECT_EQ(rig.scene(), "2-Matasuegras");
    ASSERT_TRUE(rig.tap("BotonInicio"));
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_TRUE(MusicManager::Instance->splash.lock()->isPlaying())
        << "home brings the menu music back";
}

TEST(AppScenes, EachDanceSceneIsTitledAsItsButtonReadsInEitherLanguage) {
    for (SystemLanguage language : {SystemLanguage::Spanish, SystemLanguage::English}) {
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(std::string(systemLanguageName(language)) + " dance " + std::to_string(n));
            AppRig rig;
            rig.host.device().language = language;
            rig.open(escenas::kElegirEscena);
            const std::string boton = "BotonBaile" + std::to_string(n);
            // Taken as a copy before the tap, which replaces the scene that owns the label.
            const std::string etiqueta = rig.component<Text>(boton + " texto").text;
            ASSERT_TRUE(rig.tap(boton));
            ASSERT_EQ(rig.scene(), escenas::escenaBaile(n));
            EXPECT_EQ(rig.component<Text>("Titulo").text, etiqueta);
        }
    }
}

// A landscape window has room beside the stage, so the dance's buttons stand
// there, clear of the dancers in the design's middle column; narrower screens,
// a tablet on its side among them, keep them over the stage.
TEST(AppScenes, OnALandscapeWindowTheDancesButtonsStandBesideTheStage) {
    struct Caso {
        int ancho, alto;
        bool aLosLados;
    };
    for (const Caso c : {Caso{1920, 1080, true}, Caso{2400, 1080, true}, Caso{2048, 1536, false},
                         Caso{1080, 1920, false}}) {
        SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto));
        AppRig rig({.width = c.ancho, .height = c.alto});
        rig.open(escenas::escenaBaile(2));
        // The design's 1080 x 1920 fits the screen's height or width, centred.
        const float escala = std::min(c.ancho / 1080.0f, c.alto / 1920.0f);
        // The edges of the design's middle column. For 1920 x 1080 the scale is min(1.78, 0.5625)
        // = 0.5625, the column 607.5 wide, from 656.25 to 1263.75. For 2048 x 1536 the scale is
        // 0.8, leaving only 592 at each side.
        const float izquierda = (c.ancho - 1080 * escala) / 2, derecha = c.ancho - izquierda;
        for (const char* nombre :
             {"BotonOtraVez", "BotonMusica", "BotonOtroBaile", "BotonInicio"}) {
            SCOPED_TRACE(nombre);
            GameObject* o = rig.host.find(nombre);
            ASSERT_TRUE(o);
            const auto esquinas = o->getComponent<RectTransform>()->getScreenCorners();
            // Corner 0 is the bottom left and corner 2 the top right. A button is outside only
            // when it lies wholly to one side; one that straddles an edge counts as over the
            // stage.
            const bool fuera = esquinas[2].x <= izquierda || esquinas[0].x >= derecha;
            EXPECT_EQ(fuera, c.aLosLados) << esquinas[0].x << " to " << esquinas[2].x;
        }
        ASSERT_TRUE(rig.tap("BotonOtroBaile")) << "pressable where it stands";
        EXPECT_EQ(rig.scene(), escenas::kElegirEscena);
    }
}

TEST(AppScenes, TheAppStoresOnlyTheEntriesOfItsTable) {
    AppRig rig;
    rig.open(escenas::kInicio);
    rig.host.runFor(2.1);
    ASSERT_TRUE(rig.tap("BotonEmpezar"));
    ASSERT_TRUE(rig.tap("BotonCapturar"));
    ASSERT_TRUE(rig.tap("BotonSiguiente"));
    ASSERT_TRUE(rig.tap("BotonBaile4"));
    // The result screen's rate-us dialog, rated with five stars.
    for (GameObject* o : rig.engine().allObjects()) {
        // Opened directly, without waiting for the app to offer it.
        if (o->name() == "RateUs") o->setActive(true);
    }
    // Gives the newly active dialog a frame before its stars are tapped.
    rig.host.runFrames(1);
    ASSERT_TRUE(rig.tap("Estrella5"));
    ASSERT_TRUE(rig.tap("RateUsEnviar"));
    // Lets what sending sets off play out, so entries stored late are checked as well.
    rig.host.runFor(3.5);
    // Without this floor the loop below would pass on an empty store.
    ASSERT_GT(rig.prefs().flushed().size(), 10u);
    // Checked one way only: a stored key must be in the table, but a table entry that was never
    // stored is no failure.
    for (const auto& [key, value] : rig.prefs().flushed()) {
        EXPECT_NE(std::find(claves::kTodas.begin(), claves::kTodas.end(), key),
                  claves::kTodas.end())
            << key;
    }
}

TEST(AppScenes, WithoutAClipLoaderTheAppRunsSilently) {
    AppRig rig;
    // Has to come before start-up is opened, since that is when the music player is made and the
    // missing loader logged.
    rig.engine().services().set<AudioClipLoader>(nullptr);
    rig.open(escenas::kInicio);
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_TRUE(rig.host.logContains("no audio clip loader"));
    // Asking for music without a clip must be harmless: the call returns and the source stays
    // stopped.
    MusicManager::Instance->PlayB1();
    EXPECT_FALSE(MusicManager::Instance->b1.lock()->isPlaying());
}

}  // namespace
}  // namespace bc
