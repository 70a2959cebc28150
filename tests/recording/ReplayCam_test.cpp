/*
 * Checks the recording screen, from choosing the video size to sharing, saving, watching and
 * deleting the result. Most tests build an Escena on an AppRig, open its small scene, let host
 * time run, and read the outcome from the fake media services, the stored preferences, the log and
 * the in-memory files. Escena must exist before its scene is opened, and its accessors refer to
 * the scene opened last. Preferences the component reads at start, such as the dance number and
 * the size limit, have to be written before opening. One test puts the FFmpeg recorder in place of
 * the fake to check the files left on disk.
 */
#include "recording/ReplayCam.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppLook.h"
#include "platform/files/MemoryFileSystem.h"
#include "platform/media/FakeMediaServices.h"
#include "platform/media/FfmpegVideoRecorder.h"
#include "recording/ConstruirGrabacion.h"
#include "tests/app/AppTestSupport.h"
#include "tests/common/TempDir.h"

namespace bc {
namespace {

using test::AppRig;

// The path the fake recorder reports for its finished video. It lies in the same folder as
// prefs.db, which the deletion refuses, so the folder alone does not decide what may be deleted.
constexpr const char* kVideo = "/memory/data/bailacaras-20260615-120000.mp4";

// A dance scene of the recording's part alone, with a dialog object standing
// in for the rate-us dialog.
class Escena {
  public:
    // Keeps references to the rig and the fakes, and the scene builder captures this object. The
    // rig must therefore outlive the Escena, and the Escena must be alive whenever "baile" is
    // loaded.
    explicit Escena(AppRig& rig) : rig_(rig), media_(FakeMediaServices::installed(rig.engine())) {
        media_.recorders.path = kVideo;
        rig.engine().registerScene("baile", [this](Engine& e) {
            GameObject& lienzo = look::lienzo(e);
            Grabacion g = construirGrabacion(e, lienzo);
            // Only weak handles are kept, so the test never prolongs the life of the scene's
            // objects. Each opening overwrites them with the new scene's objects.
            cam_ = g.replayCam.handle<ReplayCam>();
            GameObject& dialogo = look::caja(e, "RateUs", lienzo, {0, 0}, {10, 10});
            // The dialog starts hidden, so finding it active later means that the component opened
            // it.
            dialogo.setActive(false);
            g.replayCam.rateUsPanel = dialogo.handle();
            dialogo_ = dialogo.handle();
        });
    }
    void abrir() {
        rig_.open("baile");
        rig_.host.runFrames(1);  // the component starts
    }
    // Opens the scene and runs until the video is finished and the panel shows.
    void grabarEntero() {
        // Opens the scene itself, even if the test has already called abrir(). The video then
        // belongs to a new component and a new recording.
        abrir();
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(rig_.host.runUntil([this] { return panel(); }, 60));
        rig_.host.runFrames(1);
    }
    // Valid only between opening the scene and leaving it, because the expired handle would give a
    // null pointer. Ask vivo() first when the scene may be gone.
    ReplayCam& cam() { return *cam_.lock(); }
    bool vivo() const { return !cam_.expired(); }
    bool panel() { return shown(cam().panel); }
    bool error() { return shown(cam().vistaError); }
    bool dialogo() { return shown(dialogo_); }
    // The newest recording; at least one must have been started, since back() on an empty list is
    // undefined.
    FakeRecording& grabacion() { return *media_.recorders.recordings.back(); }
    FakeMediaServices& media() { return media_; }
    void cerrarDialogo() { dialogo_.lock()->setActive(false); }

  private:
    // An object that has gone with its scene counts as not shown.
    static bool shown(const std::weak_ptr<GameObject>& o) {
        return o.lock() && o.lock()->activeSelf();
    }
    AppRig& rig_;
    FakeMediaServices& media_;
    std::weak_ptr<ReplayCam> cam_;
    std::weak_ptr<GameObject> dialogo_;
};

TEST(ReplayCam, TheVideoIsHalfTheScreenWithTheShorterSideCappedAndBothSidesEven) {
    struct Caso {
        int ancho, alto;
        bool landscape;
        // Upper limit for the shorter side in pixels. It only shrinks: a half screen already below
        // it keeps its size.
        int c;
        int videoAncho, videoAlto;
    };
    // For 1080x1920 the half is 540x960. A limit of 480 scales the longer side to 960 * 480 / 540
    // = 853.3, which becomes the even 852. For 720x1280 the half is 360x640, so limits of 540, 480
    // and 360 all leave it alone.
    const Caso casos[] = {
        {1080, 1920, false, 540, 540, 960}, {1080, 1920, false, 480, 480, 852},
        {1080, 1920, false, 360, 360, 640}, {1920, 1080, true, 480, 852, 480},
        {720, 1280, false, 540, 360, 640},  {720, 1280, false, 480, 360, 640},
        {720, 1280, false, 360, 360, 640},
    };
    for (const Caso& k : casos) {
        const auto t = ReplayCam::tamanoVideo(k.ancho, k.alto, k.landscape, k.c);
        EXPECT_EQ(t.ancho, k.videoAncho) << k.ancho << "x" << k.alto << " C=" << k.c;
        EXPECT_EQ(t.alto, k.videoAlto) << k.ancho << "x" << k.alto << " C=" << k.c;
    }
}

TEST(ReplayCam, StartsARecordingOfTheStoredSizeWithTheFixedSettings) {
    AppRig rig({.render = true, .width = 1080, .height = 1920, .scenes = false});
    Escena escena(rig);
    // Stored before the scene opens because the recorder is created as the component starts. With
    // this screen the limit of 480 gives the 480x852 expected below.
    rig.prefs().setInt("CalidadMaxima", 480);
    escena.abrir();
    ASSERT_EQ(escena.media().recorders.recordings.size(), 1u);
    const FakeRecording& r = escena.grabacion();
    EXPECT_EQ(r.width, 480);
    EXPECT_EQ(r.height, 852);
    EXPECT_EQ(r.frameRate, 30.0f);
    EXPECT_EQ(r.sampleRate, 48000);
    EXPECT_EQ(r.channelCount, 2);
    EXPECT_EQ(r.bitrate, 5909760);
    EXPECT_EQ(r.keyframeInterval, 3.0f);
    EXPECT_EQ(escena.cam().videoWidth, 480);
    rig.host.runFor(1);
    // One second at 30 frames a second gives about 30 timestamps, so 29 allows for one lost at the
    // edge. The sound bound below likewise leaves room under the 48000 samples of a full second.
    EXPECT_GE(r.frameTimestamps.size(), 29u) << "the main camera's frames reach the recorder";
    EXPECT_GT(r.soundFrames, 40000) << "the listener's sound reaches the recorder";
}

TEST(ReplayCam, StopsAndChecksAtTheTimesOfEachDance) {
    struct Caso {
        int baile;
        // Seconds from the component's start: at the first the recording is stopped, at the second
        // the component checks whether the panel has been shown and otherwise shows the error
        // view.
        double parar, comprobar;
    };
    const Caso casos[] = {{1, 33, 39}, {2, 22, 27},   {3, 21.5, 27}, {4, 50, 55}, {5, 33, 39},
                          {6, 22, 27}, {7, 25.5, 28}, {8, 46, 53},   {0, 10, 12}, {9, 10, 12}};
    // Each time is approached from both sides. Dance 3 stops at 21.5: the recording is still open
    // at 21.35 and disposed at 21.65. Another 27 - 21.5 - 0.3 = 5.2 seconds lead to 26.85 without
    // an error, and 0.3 more to 27.15 with one.
    for (const Caso& k : casos) {
        SCOPED_TRACE("baile " + std::to_string(k.baile));
        AppRig rig({.scenes = false});
        Escena escena(rig);
        escena.media().recorders.fail = true;  // never calls back: the error view shows
        rig.prefs().setInt("baile", k.baile);
        escena.abrir();
        // Times count from the component's start, a frame or two ago.
        rig.host.runFor(k.parar - 0.15);
        EXPECT_FALSE(escena.grabacion().disposed);
        rig.host.runFor(0.3);
        EXPECT_TRUE(escena.grabacion().disposed);
        rig.host.runFor(k.comprobar - k.parar - 0.3);
        EXPECT_FALSE(escena.error());
        rig.host.runFor(0.3);
        EXPECT_TRUE(escena.error());
        EXPECT_FALSE(escena.panel());
    }
}

TEST(ReplayCam, TheFinishedVideoIsMarkedForDeletionAndShowsThePanel) {
    AppRig rig({.scenes = false});
    Escena escena(rig);
    rig.prefs().setInt("baile", 2);
    rig.prefs().setInt("borrar", 1);  // a video of an earlier dance, still marked
    rig.prefs().setString("borrarRuta", "/memory/data/antes.mp4");
    escena.abrir();
    EXPECT_EQ(rig.prefs().getInt("borrar", -1), 0) << "an earlier video is unmarked at start";
    // A cleared path is stored as the text "0", so code reading this preference must not take any
    // non-empty text for a path.
    EXPECT_EQ(rig.prefs().getString("borrarRuta", ""), "0");
    escena.grabarEntero();
    EXPECT_TRUE(rig.host.logContains(std::string("Saved recording to: ") + kVideo));
    EXPECT_EQ(rig.prefs().getInt("borrar", 0), 1);
    EXPECT_EQ(rig.prefs().getString("borrarRuta", ""), kVideo);
    EXPECT_EQ(escena.cam().ruta, kVideo);
    // Dance 2 stops at 22 and checks at 27, so ten more seconds carry the scene past the check,
    // which must find the panel and leave the error view hidden.
    rig.host.runFor(10);
    EXPECT_FALSE(escena.error()) << "the panel was shown before the check";
}

TEST(ReplayCam, BackDeletesOnlyAFinishedVideoAndOnlyThroughTheSafeDeletion) {
    AppRig rig({.scenes = false});
    MemoryFileSystem& files = *rig.host.memoryFiles();
    files.put(kVideo, "mp4");
    files.put("/memory/data/antes.mp4", "mp4");
    Escena escena(rig);
    // Opening the scene clears this mark, as it does for every earlier video. That is why
    // antes.mp4 survives each press of back below.
    rig.prefs().setInt("borrar", 1);
    rig.prefs().setString("borrarRuta", "/memory/data/antes.mp4");
    escena.abrir();

    // While the recording runs nothing is marked: back deletes nothing.
    escena.cam().AtrasPulsado();
    EXPECT_TRUE(files.exists("/memory/data/antes.mp4"));
    EXPECT_TRUE(files.exists(kVideo));
    EXPECT_FALSE(escena.grabacion().disposed) << "back stops no recording";

    escena.grabarEntero();
    ASSERT_TRUE(rig.tap("BotonAtras"));
    EXPECT_FALSE(files.exists(kVideo));
    EXPECT_EQ(rig.prefs().getInt("borrar", -1), 0);
    EXPECT_TRUE(files.exists("/memory/data/antes.mp4"));

    // A stored path that is no recording of the app is left where it is.
    files.put("/memory/data/prefs.db", "db");
    // The mark is set by hand to send an unsuitable path through the same deletion. The mark must
    // be cleared even though the file stays.
    rig.prefs().setInt("borrar", 1);
    rig.prefs().setString("borrarRuta", "/memory/data/prefs.db");
    escena.cam().AtrasPulsado();
    EXPECT_TRUE(files.exists("/memory/data/prefs.db"));
    EXPECT_EQ(rig.prefs().getInt("borrar", -1), 0) << "a refused deletion is not retried";
}

TEST(ReplayCam, TheRateUsDialogComesAtTheSecondSixthEighthTwelfthAndFourteenthShare) {
    AppRig rig({.scenes = false});
    Escena escena(rig);
    escena.grabarEntero();
    // The dialog is due when the count reaches NumToAsk; the count then returns to 0 and NumToAsk
    // changes between 2 and 4. The gaps are thus 2, 4, 2, 4, 2, which gives shares 2, 6, 8, 12 and
    // 14.
    std::vector<int> conDialogo;
    for (int n = 1; n <= 14; ++n) {
        escena.cam().Compartir();
        if (escena.dialogo()) conDialogo.push_back(n);
        // Without closing it, the dialog would still be active at the next share and be counted
        // again.
        escena.cerrarDialogo();
    }
    EXPECT_EQ(conDialogo, (std::vector<int>{2, 6, 8, 12, 14}));
    ASSERT_EQ(escena.media().shareSheet.shared.size(), 14u) << "every share opens the sheet";
    EXPECT_EQ(escena.media().shareSheet.shared.back(), std::vector<std::string>{kVideo});
}

TEST(ReplayCam, ShareCounterCases) {
    struct Caso {
        const char* nombre;
        // The stored values before the tap. With NumToAsk 4 and 3 shares counted, this share is
        // the fourth: the dialog opens, the count goes to 0 and NumToAsk to 2. Once rated, the
        // count just grows, as from 40 to 41, and NumToAsk stays.
        int numToAsk, veces, isRated;
        bool dialogo;
        int vecesDespues, numToAskDespues;
    };
    const Caso casos[] = {
        {"due after four, not rated", 4, 3, 0, true, 0, 2},
        {"due after two, not rated", 2, 1, 0, true, 0, 4},
        {"not due yet", 4, 1, 0, false, 2, 4},
        {"rated: never again, the counter grows", 2, 1, 1, false, 2, 2},
        {"rated, far past due", 2, 40, 1, false, 41, 2},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        AppRig rig({.scenes = false});
        Escena escena(rig);
        escena.grabarEntero();
        // Written after the component has started, so the cases hold only if every share reads the
        // preferences afresh.
        rig.prefs().setInt("NumToAsk", k.numToAsk);
        rig.prefs().setInt("NumTimesShared", k.veces);
        rig.prefs().setInt("IsRated", k.isRated);
        ASSERT_TRUE(rig.tap("BotonCompartir"));
        EXPECT_EQ(escena.dialogo(), k.dialogo);
        EXPECT_EQ(rig.prefs().getInt("NumTimesShared", -1), k.vecesDespues);
        EXPECT_EQ(rig.prefs().getInt("NumToAsk", -1), k.numToAskDespues);
        EXPECT_EQ(escena.media().shareSheet.shared.size(), 1u);
    }
}

TEST(ReplayCam, SaveAndWatchUseTheFinishedVideoAndNothingBefore) {
    AppRig rig({.scenes = false});
    Escena escena(rig);
    escena.abrir();
    escena.cam().Compartir();
    escena.cam().Guardar();
    escena.cam().Preview();
    EXPECT_TRUE(escena.media().shareSheet.shared.empty());
    EXPECT_TRUE(escena.media().gallery.saves.empty());
    EXPECT_TRUE(escena.media().moviePlayer.played.empty());
    EXPECT_EQ(rig.prefs().getInt("NumTimesShared", 0), 0) << "no video, no share counted";

    escena.grabarEntero();
    ASSERT_TRUE(rig.tap("BotonGuardar"));
    // Saving twice is allowed and makes two gallery entries; the first save neither consumes nor
    // moves the video.
    ASSERT_TRUE(rig.tap("BotonGuardar"));
    ASSERT_TRUE(rig.tap("BotonVerVideo"));
    ASSERT_EQ(escena.media().gallery.saves.size(), 2u);
    EXPECT_EQ(escena.media().gallery.saves[0].albumName, "");
    EXPECT_EQ(escena.media().gallery.saves[0].files, std::vector<std::string>{kVideo});
    EXPECT_EQ(escena.media().moviePlayer.played, std::vector<std::string>{kVideo});
    rig.host.runFor(1);
    EXPECT_NEAR(escena.media().moviePlayer.secondsPlayed, 1.0, 0.05);
}

TEST(ReplayCam, LeavingTheSceneWhileRecordingDropsTheRecorderAndNoCallbackComes) {
    // Dance 9 stops at 10 seconds, so all three moments fall within the recording, the last just
    // before its end.
    for (double antes : {1.0, 5.0, 9.9}) {
        SCOPED_TRACE(antes);
        AppRig rig({.scenes = false});
        rig.engine().registerScene("otra", [](Engine& e) { look::lienzo(e); });
        Escena escena(rig);
        rig.prefs().setInt("baile", 9);
        escena.abrir();
        // A shared copy keeps the fake readable after the scene has dropped its recorder.
        std::shared_ptr<FakeRecording> r = escena.media().recorders.recordings.back();
        // Opening has already run one frame, so a thirtieth of a second is taken off.
        rig.host.runFor(antes - 1.0 / 30.0);
        rig.engine().loadScene("otra");
        rig.host.runFrames(3);
        EXPECT_FALSE(escena.vivo());
        EXPECT_TRUE(r->destroyed) << "the recorder goes with the scene";
        // Long enough to pass both the stop at 10 and the check at 12, where a timer outliving its
        // scene would show itself.
        rig.host.runFor(15);
        EXPECT_FALSE(rig.host.logContains("Saved recording to:"));
        EXPECT_EQ(rig.prefs().getInt("borrar", 0), 0);
        EXPECT_TRUE(rig.appErrors().empty()) << rig.appErrors().front();
    }
}

TEST(ReplayCam, TheRealRecorderLeavesNoUnmarkedFileWhenTheSceneGoesMidRecordingOrFinishing) {
    test::TempDir carpeta;
    AppRig rig({.render = true, .width = 270, .height = 480, .scenes = false});
    RecorderSettings ajustes;
    ajustes.outputFolder = carpeta.path();
    ajustes.pacing = RecorderPacing::Simulated;
    FfmpegVideoRecorderFactory grabadoras(rig.engine().mainThread(), ajustes);
    rig.engine().services().set<VideoRecorderFactory>(&grabadoras);
    rig.engine().registerScene("otra", [](Engine& e) { look::lienzo(e); });
    Escena escena(rig);
    escena.abrir();
    rig.host.runFor(2);
    rig.engine().loadScene("otra");
    rig.host.runFor(2);
    EXPECT_FALSE(rig.host.logContains("Saved recording to:"));
    // A recording abandoned midway must take its partial file with it.
    EXPECT_TRUE(std::filesystem::is_empty(carpeta.path()));

    // Leaving while the file is being finished: the file is either handed back
    // and marked for deletion, or discarded; never left behind unmarked.
    rig.prefs().setInt("baile", 9);
    escena.abrir();
    // This log line marks the stop, at 10 seconds for dance 9. Leaving right after it catches the
    // recorder while it may still be finishing the file.
    ASSERT_TRUE(
        rig.host.runUntil([&] { return rig.host.logContains("videoRecorder parado"); }, 12));
    rig.engine().loadScene("otra");
    rig.host.runFor(2);
    int videos = 0;
    // Both outcomes are accepted, so the loop may find nothing. A file that is found must be the
    // marked one, or no later deletion would know of it.
    for (const auto& f : std::filesystem::directory_iterator(carpeta.path())) {
        ++videos;
        EXPECT_EQ(rig.prefs().getString("borrarRuta", ""), f.path().string());
        EXPECT_EQ(rig.prefs().getInt("borrar", 0), 1);
    }
    EXPECT_LE(videos, 1);
}

TEST(ReplayCam, AFailingRecorderShowsTheErrorViewAndKeepsTheSceneGoing) {
    AppRig rig({.scenes = false});
    // With no recorder service the component logs the lack and keeps its timer running, so the
    // error view comes at the check, 12 seconds in for dance 9.
    rig.engine().services().set<VideoRecorderFactory>(nullptr);
    Escena escena(rig);
    rig.prefs().setInt("baile", 9);
    escena.abrir();
    EXPECT_TRUE(rig.host.logContains("No hay grabadora de vídeo"));
    rig.host.runFor(13);
    EXPECT_TRUE(escena.error());
    EXPECT_FALSE(escena.panel());
}

}  // namespace
}  // namespace bc
