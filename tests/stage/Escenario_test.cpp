// The dance stage as its scenes wear it: the stored dance and frame, the
// music, the face material shared by every face, and the choice's handlers.

#include <gtest/gtest.h>

#include "common/MusicManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "stage/ActivarSiguiente.h"
#include "stage/ActivarSiguiente1Pj.h"
#include "stage/ArteEscenario.h"
#include "stage/Bailarin.h"
#include "stage/GestorBailarines.h"
#include "stage/Pasos.h"
#include "stage/PonerCara.h"
#include "stage/SelectorImgCanvas.h"
#include "tests/app/AnunciosGuionados.h"
#include "tests/stage/StageTestSupport.h"

namespace bc::test {
namespace {

// The start-up's survivors, then the dance scene of `n` with what is stored.
struct Baile {
    // Declared as a member with its initialiser, so the engine and the face holder exist before
    // the constructor body below adds the music player to that engine.
    StageRig rig{{}, caraDeMuestra()};
    Baile() {
        Engine::BuildScope s(rig.app.engine());
        crearReproductorMusica(rig.app.engine());
    }
    // Dance and frame must already be stored when this is called, because the scene is checked as
    // it stands right after opening. ponerCara goes first: it runs the frame that wakes the
    // holder, so the scene opens with the face material and its stored flag in place.
    void abrir(std::string_view escena) {
        rig.ponerCara();
        rig.app.open(escena);
    }
    // Returns the bare pointer so that a test can check for the very sprite held in marcosBaile(),
    // not a look-alike. Null means no object with the tag, or one without a picture.
    const Sprite* marcoMostrado() {
        GameObject* o = rig.app.engine().findWithTag("Marco");
        return o ? o->getComponent<SpriteRenderer>()->sprite.get() : nullptr;
    }
    // Asks the tracks in order from 1 and names the first one playing, so the lowest number wins.
    // A track whose handle no longer locks counts as silent, and an empty string means that none
    // plays.
    std::string pistaSonando() {
        MusicManager* m = MusicManager::Instance;
        for (int n = 1; n <= 8; ++n) {
            auto s = m->pista(n)->lock();
            if (s && s->isPlaying()) return "b" + std::to_string(n);
        }
        return "";
    }
};

TEST(GestorBailarines, TheStoredDanceAndFrameDressTheStage) {
    struct Caso {
        // nullopt leaves the entry unwritten, which is a different case from storing 0.
        std::optional<int> baile, marco;
        std::string_view escena;
        std::string pista;
        // Counts from 0 while the stored frame counts from 1: stored 3 is element 2 and stored 8
        // is element 7. Stored 0, 9 and -3 are outside the eight frames and expect element 0.
        int elemento;  // of the frame pictures
    };
    const Caso casos[] = {
        {std::nullopt, std::nullopt, "1-Piano", "b1", 0},  // nothing stored
        {7, 3, "7-Rock-Navidad", "b7", 2},
        {2, 8, "2-Matasuegras", "b2", 7},
        {9, 0, "1 Ritmo de la noche", "b1", 0},  // out of range: dance 1's music, first frame
        {0, 9, "1 Ritmo de la noche", "b1", 0},
        {4, -3, "4-Love is in the air", "b4", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escena);
        // A new rig for each row, so the scene and the playing track of one row are gone before
        // the next.
        Baile b;
        if (c.baile) b.rig.app.prefs().setInt(claves::kBaile, *c.baile);
        if (c.marco) b.rig.app.prefs().setInt(claves::kMarco, *c.marco);
        b.abrir(c.escena);
        EXPECT_EQ(b.pistaSonando(), c.pista);
        EXPECT_EQ(b.marcoMostrado(), marcosBaile()[static_cast<std::size_t>(c.elemento)].get());
        // marcoMostrado looks at one tagged object; this loop makes sure that none of the others
        // is left without a picture.
        for (GameObject* o : b.rig.app.engine().findGameObjectsWithTag("Marco"))
            EXPECT_TRUE(o->getComponent<SpriteRenderer>()->sprite);
    }
}

TEST(GestorBailarines, EveryFaceSharesTheHoldersOneMaterial) {
    Baile b;
    b.abrir("3-Rock");
    auto faces = b.rig.app.engine().findGameObjectsWithTag("Foto");
    // Without this minimum the loop below would pass on an empty list. ASSERT, not EXPECT, stops
    // the test here.
    ASSERT_GE(faces.size(), 3u);
    ASSERT_TRUE(MaterialMaster::instance);
    // Compares material pointers, not their contents: a head with a copy of the material would
    // look right now but miss the next face put into the shared one.
    for (GameObject* o : faces)
        EXPECT_EQ(o->getComponent<Renderer>()->sharedMaterial(), b.rig.holderMaterial);
    // A new snapshot in the same material shows on every head without a scene load.
    EXPECT_EQ(MaterialMaster::instance->getMaterial(), b.rig.holderMaterial);
}

TEST(GestorBailarines, ElegirBaileStoresTheDanceAndChangesOnlyTheMusic) {
    Baile b;
    b.abrir("1-Piano");
    auto* g = b.rig.app.engine().findObjectOfType<GestorBailarines>();
    ASSERT_TRUE(g);
    g->ElegirBaile(6);
    // Reads the flushed value, so a choice that was set but not yet written out would fail here.
    EXPECT_EQ(b.rig.app.prefs().flushedInt("baile"), 6);
    EXPECT_EQ(b.pistaSonando(), "b6");
    // Gives a scene change time to happen before checking that there was none; the SetBaile test
    // below needs just one frame to see its scene open.
    b.rig.app.host.runFrames(2);
    EXPECT_EQ(b.rig.app.scene(), "1-Piano");
}

TEST(SelectorImgCanvas, SetBaileOpensOnlyTheFourDancesWhileNavigationOpensAllEight) {
    struct Caso {
        // The same number goes through two routes: setBaile is the scene expected after calling
        // SetBaile, goToDance the one expected after tapping the dance's button. For 5 the first
        // falls back to "1 Ritmo de la noche" and the second opens "5-Piano navidad".
        int n;
        std::string_view setBaile, goToDance;
    };
    const Caso casos[] = {{2, "2-Matasuegras", "2-Matasuegras"},
                          {5, "1 Ritmo de la noche", "5-Piano navidad"},
                          {8, "1 Ritmo de la noche", "8-Amor Navidad"},
                          {0, "1 Ritmo de la noche", "1-Piano"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.n);
        AppRig rig;
        rig.open(escenas::kElegirEscena);
        rig.component<SelectorImgCanvas>("Canvas").SetBaile(c.n);
        rig.host.runFrames(1);
        EXPECT_EQ(rig.scene(), c.setBaile);
        // The fallback concerns the scene alone: 5, 8 and 0 are stored unchanged even though
        // SetBaile opens another scene for them.
        EXPECT_EQ(rig.prefs().flushedInt("baile"), c.n) << "stored as given";
        rig.open(escenas::kElegirEscena);
        // Buttons are numbered from 1, so the row for 0 taps the first one, and the scene is
        // compared for the other rows.
        ASSERT_TRUE(rig.tap("BotonBaile" + std::to_string(c.n == 0 ? 1 : c.n)));
        if (c.n != 0) {
            EXPECT_EQ(rig.scene(), c.goToDance);
        }
    }
}

TEST(SelectorImgCanvas, DelayedPanelCallsEachRunToTheirOwnDeadline) {
    AppRig rig;
    rig.open(escenas::kElegirEscena);
    auto& sel = rig.component<SelectorImgCanvas>("Canvas");
    GameObject& panel = rig.engine().createObject("Panel");
    panel.setActive(false);
    // Both calls start at the same moment on the same panel, so the show at 1.2 s and the hide at
    // 2 s are pending together and neither may cancel or postpone the other. The checks fall at
    // 1.1, 1.3, 1.9 and 2.1 s, a tenth of a second either side of each deadline, which leaves room
    // for whole frames.
    sel.ActivarDelay(panel.handle());
    sel.DesactivarDelay(panel.handle());
    rig.host.runFor(1.1);
    EXPECT_FALSE(panel.activeSelf()) << "not before 1.2 s";
    rig.host.runFor(0.2);
    EXPECT_TRUE(panel.activeSelf()) << "shown at 1.2 s";
    rig.host.runFor(0.6);
    EXPECT_TRUE(panel.activeSelf());
    rig.host.runFor(0.2);
    EXPECT_FALSE(panel.activeSelf()) << "hidden at 2 s";
    // A panel gone before its time is left alone.
    GameObject& otro = rig.engine().createObject("Otro");
    // The call is given a handle, not the object, so it can find out at 1.2 s that the panel has
    // been destroyed. Running 1.5 s passes that deadline, and the empty error list shows that the
    // late call did no harm.
    sel.ActivarDelay(otro.handle());
    rig.engine().destroy(otro);
    rig.host.runFor(1.5);
    EXPECT_TRUE(rig.appErrors().empty());
}

// The dance choice with its ads, reached from the start-up, past the pacing
// gap after the arrival's interstitial.
void eleccionPasadoElPacing(AppRig& rig, AnunciosGuionados& ads) {
    rig.open(escenas::kInicio);
    // The ad handlers are set up some time after the start-up scene opens, so this waits up to 3 s
    // for them before going on to the choice.
    ASSERT_TRUE(rig.host.runUntil([] { return PubliController::manejadoresRedes.has_value(); }, 3));
    rig.engine().loadScene(escenas::kElegirEscena);
    rig.host.runFrames(2);
    // An ASSERT in a helper returns from the helper alone. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that the test stops too.
    ASSERT_EQ(rig.scene(), escenas::kElegirEscena);
    rig.host.runFor(61);
    // Drops what the ads recorded on the way here, so the tests see just their own interstitials.
    ads.take();
}

// Two panels closed at once ask for two interstitials (the second refused by
// the pacing); closed after the delay they ask for none.
TEST(SelectorImgCanvas, DesactivarAsksForAnInterstitialFirstAndDesactivarDelayForNone) {
    AppRig rig;
    AnunciosGuionados ads(rig);
    ASSERT_NO_FATAL_FAILURE(eleccionPasadoElPacing(rig, ads));
    // A baseline rather than zero, because the arrival has already logged a request. Later checks
    // compare against this count.
    const int llegada = lineas(rig, "aaa11: Cargando Inter 0");  // the arrival's
    auto& sel = rig.component<SelectorImgCanvas>("Canvas");
    GameObject& a = rig.engine().createObject("PanelA");
    GameObject& b = rig.engine().createObject("PanelB");

    sel.DesactivarDelay(a.handle());
    sel.DesactivarDelay(b.handle());
    // Just past the 2 s delay of DesactivarDelay, so both panels have been hidden by now.
    rig.host.runFor(2.1);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(lineas(rig, "aaa11: Cargando Inter 0"), llegada);
    EXPECT_EQ(ads.inters(), std::vector<std::string>{});

    a.setActive(true);
    b.setActive(true);
    // The panel is still up when the interstitial is asked for.
    ads.redes["Admob"]->alMostrarInter = [&] { EXPECT_TRUE(a.activeSelf()); };
    sel.Desactivar(a.handle());
    // Must be cleared before the second panel closes: by then panel A is hidden, and the callback
    // would fail if it ran again.
    ads.redes["Admob"]->alMostrarInter = nullptr;
    sel.Desactivar(b.handle());
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    // The log counts requests and inters() counts what was shown. Both closings ask, hence +2,
    // while the pacing lets one through, hence a single entry in the list below.
    EXPECT_EQ(lineas(rig, "aaa11: Cargando Inter 0"), llegada + 2);
    EXPECT_EQ(ads.inters(), std::vector<std::string>{"Admob shows inter 0"});
}

// The choice's one panel closed with Desactivar: a tap on the face preview
// shows the face large, "Done" asks for an interstitial while it is still up,
// then hides it; a tap on the veil behind the card reaches nothing below.
TEST(SelectorImgCanvas, TheFacePanelOpensFromThePreviewAndItsDoneAsksForAnInterstitial) {
    AppRig rig;
    AnunciosGuionados ads(rig);
    ASSERT_NO_FATAL_FAILURE(eleccionPasadoElPacing(rig, ads));
    const int antes = lineas(rig, "aaa11: Cargando Inter 0");

    ASSERT_TRUE(rig.tap("CaraMarco"));
    // host.find serves as the visibility check: it finds the panel after the preview is tapped and
    // returns nothing once it is closed. The pointer is kept because the callback below needs the
    // panel itself.
    GameObject* panel = rig.host.find("PanelCara");
    ASSERT_TRUE(panel);
    // tap returns false when the button cannot be reached. The scene check that follows confirms
    // that nothing was opened through the veil.
    EXPECT_FALSE(rig.tap("BotonBaile1")) << "the veil covers the dances";
    EXPECT_FALSE(rig.tap("BotonInicio")) << "and the home button";
    EXPECT_EQ(rig.scene(), escenas::kElegirEscena);

    ads.redes["Admob"]->alMostrarInter = [&] { EXPECT_TRUE(panel->activeSelf()); };
    ASSERT_TRUE(rig.tap("BotonCerrarPanelCara"));
    EXPECT_FALSE(rig.host.find("PanelCara"));
    EXPECT_EQ(lineas(rig, "aaa11: Cargando Inter 0"), antes + 1);
    EXPECT_EQ(ads.inters(), std::vector<std::string>{"Admob shows inter 0"});
    EXPECT_TRUE(rig.appErrors().empty());
}

TEST(SelectorImgCanvas, AFrameTapStoresItRingsItAndItsNoteHidesItself) {
    AppRig rig;
    rig.prefs().setInt(claves::kMarco, 11);  // outside the frames: the ring stands at the first
    rig.open(escenas::kElegirEscena);
    rig.host.runFrames(1);
    // Looks the object up on each call, so the same expression gives the ring's place before and
    // after the tap. The named object must be showing, as the result of find is used unchecked.
    auto x = [&](std::string_view nombre) {
        return rig.host.find(nombre)->getComponent<RectTransform>()->anchoredPosition().x;
    };
    EXPECT_FLOAT_EQ(x("MarcoResaltado"), x("BotonMarco1"));
    ASSERT_TRUE(rig.tap("BotonMarco4"));
    EXPECT_EQ(rig.prefs().flushedInt("marco"), 4);
    EXPECT_FLOAT_EQ(x("MarcoResaltado"), x("BotonMarco4"));
    EXPECT_TRUE(rig.host.find("PanelMarcoElegido"));
    // The note is given 2.1 s to go away by itself; no tap closes it.
    rig.host.runFor(2.1);
    EXPECT_FALSE(rig.host.find("PanelMarcoElegido"));
}

TEST(ActivarSiguiente, TheNextStepShowsWithinAStepOfTheFaceOnlyForOneFace) {
    AppRig rig;
    GameObject& uno = rig.engine().createObject("Siguiente1");
    GameObject& dos = rig.engine().createObject("Siguiente2");
    // The button handle is assigned before any frame runs, so the component already has its target
    // at its first update.
    rig.engine().createObject("Control1").addComponent<ActivarSiguiente1Pj>().boton = uno.handle();
    rig.engine().createObject("Control2").addComponent<ActivarSiguiente>().boton = dos.handle();
    rig.host.runFrames(2);
    // Both buttons were created active, so finding them inactive shows that the components hid
    // them.
    EXPECT_FALSE(uno.activeSelf()) << "no face yet";
    EXPECT_FALSE(dos.activeSelf());
    rig.prefs().setInt(claves::kMaterialCara1, 1);
    rig.host.runFrames(1);  // a frame holds at least one physics step
    EXPECT_TRUE(uno.activeSelf());
    EXPECT_FALSE(dos.activeSelf()) << "nothing makes the second face";
    // Written by hand to stand in for a second face: ActivarSiguiente needs both entries, while
    // ActivarSiguiente1Pj was content with the first.
    rig.prefs().setInt(claves::kMaterialCara2, 1);
    rig.host.runFrames(1);
    EXPECT_TRUE(dos.activeSelf());
}

TEST(PonerCara, PutsTheFaceOnEveryProtaOnlyOnceTheFaceIsReady) {
    for (bool lista : {false, true}) {
        SCOPED_TRACE(lista);
        StageRig rig({}, caraDeMuestra());
        rig.ponerCara();
        // ponerCara has just stored 1. Putting back 0 while the holder keeps its face material
        // leaves the stored flag as the one difference between the two runs.
        if (!lista) rig.app.prefs().setInt(claves::kMaterialCara1, 0);
        // One material of their own for the three objects, so the "not ready" run can check that
        // it was left in place.
        auto propio = Material::create("Sprites/Default");
        for (int i = 0; i < 3; ++i) {
            GameObject& o = rig.app.engine().createObject("Prota");
            o.setTag("Prota1");
            o.addComponent<SpriteRenderer>().setSharedMaterial(propio);
        }
        // Added after the tagged objects, so they are all there to be found when the component
        // first runs.
        rig.app.engine().createObject("PonerCara").addComponent<PonerCara>();
        rig.app.host.runFrames(1);
        for (GameObject* o : rig.app.engine().findGameObjectsWithTag("Prota1"))
            EXPECT_EQ(o->getComponent<Renderer>()->sharedMaterial(),
                      lista ? rig.holderMaterial : propio);
    }
}

TEST(MaterialMaster, ALaterHolderRemovesItselfAndTheFirstKeepsItsMaterial) {
    StageRig rig({}, caraDeMuestra());
    rig.ponerCara();
    MaterialMaster* primero = MaterialMaster::instance;
    {
        // StageRig's constructor has already built one holder; this builds a second through the
        // same function.
        Engine::BuildScope s(rig.app.engine());
        construirPortadorCara(rig.app.engine());
    }
    // The second holder needs a frame to wake, find the place taken and be removed.
    rig.app.host.runFrames(1);
    EXPECT_EQ(MaterialMaster::instance, primero);
    EXPECT_EQ(MaterialMaster::instance->getMaterial(), rig.holderMaterial);
    int holders = 0;
    // Goes through all objects instead of trusting the static instance, which would look the same
    // with a leftover holder still in the scene.
    for (GameObject* o : rig.app.engine().allObjects())
        holders += o->getComponent<MaterialMaster>() ? 1 : 0;
    EXPECT_EQ(holders, 1);
}

}  // namespace
}  // namespace bc::test

namespace bc::test {
namespace {

// What the camera drew at a world point: the renderer's picture, rows from the top.
Color32 pixelEn(StageRig& rig, Vector3 mundo) {
    // Screen y runs up from the bottom while the frame's rows run down from the top, hence the
    // flip: with a height of 960, y 0 is row 959. Rows are strideWords apart, which need not equal
    // the width. The point must lie inside the view, as the index is not checked.
    const Vector3 p = Camera::main()->worldToScreenPoint(mundo);
    const FrameView f = rig.app.renderer()->frame();
    const int x = static_cast<int>(p.x), y = f.height - 1 - static_cast<int>(p.y);
    const std::uint32_t v =
        f.argb[static_cast<std::size_t>(y) * f.strideWords + static_cast<std::size_t>(x)];
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest 8. Alpha is set to 255
    // because the tests compare colour alone.
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v), 255};
}

TEST(Escenario, EveryDancerWearsTheFaceOnItsHeadInsideTheChosenFrame) {
    auto verde = std::make_shared<Texture>(64, 64, TextureFormat::RGBA32, true, true);
    // One flat colour, so any point sampled on a face must give it, whatever the scale or turn of
    // the head. The tolerance of 8 allows for filtering and blending.
    std::vector<Color32> px(64 * 64, Color32{20, 200, 60, 255});
    verde->setPixels(px);
    verde->apply(true);
    StageRig rig({.render = true, .width = 540, .height = 960}, verde);
    {
        Engine::BuildScope s(rig.app.engine());
        crearReproductorMusica(rig.app.engine());
    }
    rig.ponerCara();
    rig.app.prefs().setInt(claves::kBaile, 6);
    rig.app.prefs().setInt(claves::kMarco, 5);
    rig.app.open(escenas::escenaBaile(6));
    rig.app.host.find("Canvas")->setActive(false);  // the camera's picture alone
    // The picture is read from the last drawn frame, so one more is needed after the canvas is
    // hidden.
    rig.app.host.runFrames(1);
    auto caras = rig.app.engine().findGameObjectsWithTag("Foto");
    ASSERT_EQ(caras.size(), 3u);
    for (GameObject* cara : caras) {
        const Color32 c = pixelEn(rig, cara->transform().position());
        EXPECT_NEAR(c.r, 20, 8);
        EXPECT_NEAR(c.g, 200, 8);
        EXPECT_NEAR(c.b, 60, 8);
    }
    // The frame covers the view's edge: its own colours at the border.
    const Texture& nieve = *marcosBaile()[4]->texture();
    // One hundredth of the width, about 5 pixels in at 540, halfway up. The expected colour is
    // taken at the same fractions of the frame's texture, which works because the picture spans
    // the view.
    const Color32 borde = pixelEn(rig, Camera::main()->viewportToWorldPoint({0.01f, 0.5f, 10}));
    const Color32 esperado =
        *nieve.getPixel(static_cast<int>(0.01f * nieve.width()), nieve.height() / 2);
    EXPECT_NEAR(borde.r, esperado.r, 10);
    EXPECT_NEAR(borde.g, esperado.g, 10);
    EXPECT_NEAR(borde.b, esperado.b, 10);
}

TEST(Bailarin, DancersCountTheBeatsOfTheirTrackFromTheMomentItStarts) {
    for (int n : {1, 4, 7}) {  // a swing, a slowing ending, a Christmas tempo
        SCOPED_TRACE(n);
        StageRig rig({}, caraDeMuestra());
        {
            Engine::BuildScope s(rig.app.engine());
            crearReproductorMusica(rig.app.engine());
        }
        rig.ponerCara();
        rig.app.prefs().setInt(claves::kBaile, n);
        rig.app.open(escenas::escenaBaile(n));
        ASSERT_TRUE(MusicManager::Instance->pista(n)->lock()->isPlaying());
        std::vector<Bailarin*> bailarines = rig.app.engine().findObjectsOfType<Bailarin>();
        ASSERT_EQ(bailarines.size(), 3u);
        const Ritmo& ritmo = ritmoBaile(n);
        const double frame = 1.0 / 30.0;
        // Beats are turned back into seconds because swing and slowing make them uneven in length.
        // At 30 frames a second the limit of 1.5 frames is 50 ms.
        EXPECT_LT(ritmo.segundos(bailarines[0]->pulsoActual()), 1.5 * frame)
            << "starts with the track";
        // The last bar: where a slowing ending is (dance 4 and 8 slow down there).
        const double pulso = ritmo.pulsoFinal - 2;
        // segundos gives the time at which that beat falls, slowing included, so the run ends on
        // the beat wanted. The track and the dancers have to agree over nearly the whole dance, so
        // a small drift would add up and show.
        rig.app.host.runFor(ritmo.segundos(pulso));
        for (Bailarin* b : bailarines) {
            // runFor ends on a whole frame: within two frames of the beat.
            EXPECT_NEAR(ritmo.segundos(b->pulsoActual()), ritmo.segundos(pulso), 2.5 * frame);
            // And its parts stand as the choreography has them at that beat.
            const float hombro = b->coreografia->en(b->pulsoActual()).brazoD.hombro;
            float z = b->partes[Bailarin::BrazoD].lock()->transform().localEulerAngles().z;
            // Euler angles read back from 0 to 360 while the choreography may use negative ones.
            // Both sides are folded around zero: a shoulder at -30 reads as 330 and becomes -30
            // again, and one written as 200 is compared as -160.
            if (z > 180) z -= 360;
            EXPECT_NEAR(z, hombro > 180 ? hombro - 360 : hombro, 0.5f);
        }
    }
}

}  // namespace
}  // namespace bc::test
