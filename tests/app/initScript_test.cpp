/*
 * Sets up device values, stored preferences and files on a fresh rig, launches the start-up scene,
 * and then checks what start-up stored, deleted or logged and that it reached the splash menu. The
 * set-up has to come before launch(), because start-up has already run when that call returns.
 * Stored results are read with flushedInt, as the tests ask for values that were flushed and not
 * merely set.
 */
#include "app/initScript.h"

#include <gtest/gtest.h>

#include "common/SceneNames.h"
#include "platform/files/MemoryFileSystem.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

// Launches the app: the start-up scene, whose first frame moves on to the splash menu.
void launch(AppRig& rig) {
    // No frames are run after this: open() has already taken the app past its first frame, so
    // callers can check the results at once.
    rig.open(escenas::kInicio);
}

// Memory is in MB and frequency in MHz; expected is the largest video size for that device.
struct DeviceCase {
    int graphicsMB, systemMB, processors, mhz;
    int expected;
};

// A processors x frequency product of 12000 or less, or graphics memory under 1024 MB, gives 360
// whatever the other values are. Past both limits, 540 takes more than 1024 MB of graphics memory
// and more than 3000 MB of system memory; a device sitting exactly on either of those gets 480.
TEST(initScript, ClassifiesTheDeviceForTheLargestVideoSize) {
    // In the last row 2^20 x 2^20 is 2^40, whose low 32 bits are all zero: a product kept in 32
    // bits would come out as 0 and give 360 instead of 540.
    const DeviceCase cases[] = {
        {2048, 4000, 8, 1500, 360},   // processors x frequency 12000: slow
        {2048, 4000, 8, 1501, 540},   // 12008: fast, plenty of memory
        {4096, 8000, 12001, 1, 540},  // 12001
        {4096, 8000, 1, 12000, 360},  // 12000
        {4096, 8000, 8, 0, 360},      // a frequency the device does not report
        {1023, 4000, 8, 2000, 360},   // under 1024 MB of graphics memory
        {1024, 4000, 8, 2000, 480},   // exactly 1024
        {1025, 4000, 8, 2000, 540},
        {1025, 3000, 8, 2000, 480},  // exactly 3000 MB of system memory
        {1025, 3001, 8, 2000, 540},
        {4096, 8000, 1 << 20, 1 << 20, 540},  // a product beyond 32 bits is still fast
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.graphicsMB << " MB graphics, " << c.systemMB << " MB system, "
                     << c.processors << " x " << c.mhz << " MHz");
        AppRig rig;
        FakeDeviceInfo& d = rig.host.device();
        d.graphicsMemoryMB = c.graphicsMB;
        d.systemMemoryMB = c.systemMB;
        d.processors = c.processors;
        d.processorFrequency = c.mhz;
        // The function is called directly before the launch, so a failure shows whether the
        // classification or the storing of it went wrong.
        EXPECT_EQ(calidadMaximaPara(d), c.expected);
        launch(rig);
        EXPECT_EQ(rig.prefs().flushedInt("CalidadMaxima"), c.expected)
            << "stored and flushed at start-up";
    }
}

TEST(initScript, RecordsTheOrientationSquareCountingAsPortrait) {
    // Landscape needs a width greater than the height: 1920 x 1080 gives 1, while 1000 x 1000
    // gives 0.
    const struct {
        int width, height, landscape;
    } cases[] = {{1080, 1920, 0}, {1920, 1080, 1}, {1000, 1000, 0}};
    for (const auto& c : cases) {
        AppRig rig({.width = c.width, .height = c.height});
        launch(rig);
        EXPECT_EQ(rig.prefs().flushedInt("Landscape"), c.landscape) << c.width << " x " << c.height;
    }
}

TEST(initScript, ResetsThePerLaunchValuesAndLoadsTheSplashMenu) {
    AppRig rig;
    // What a previous launch left behind.
    rig.prefs().preload("materialCaraInicializada1", 1);
    // The preloaded values differ from the expected ones, so start-up must overwrite them:
    // personaje1 goes from 7 to 1 and pjActivo from 3 to 1. personaje2 and numCharacters are not
    // preloaded and must be created.
    rig.prefs().preload("materialCaraInicializada2", 1);
    rig.prefs().preload("personaje1", 7);
    rig.prefs().preload("pjActivo", 3);
    rig.prefs().preload("baile", 6);
    launch(rig);
    const std::pair<const char*, int> expected[] = {
        {"personaje1", 1},
        {"personaje2", 2},
        {"materialCaraInicializada1", 0},
        {"materialCaraInicializada2", 0},
        {"numCharacters", 1},
        {"pjActivo", 1},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(rig.prefs().flushedInt(key), value) << key;
    EXPECT_EQ(rig.prefs().flushedInt("baile"), 6) << "the chosen dance outlives the launch";
    EXPECT_EQ(rig.scene(), escenas::kSplash);
}

TEST(initScript, DeletesTheVideoLeftMarkedByTheLastLaunch) {
    AppRig rig;
    const std::string video = "/memory/data/Bailacaras_1.mp4";
    rig.host.memoryFiles()->put(video, "mp4 bytes");
    // A deletion takes both keys: "borrar" set to 1 as the mark and "borrarRuta" holding the path.
    rig.prefs().preload("borrar", 1);
    rig.prefs().preload("borrarRuta", video);
    launch(rig);
    EXPECT_FALSE(rig.host.files().exists(video));
    EXPECT_EQ(rig.prefs().flushedInt("borrar"), 0);
    EXPECT_EQ(rig.scene(), escenas::kSplash);
}

TEST(initScript, KeepsTheVideoWhenItIsNotMarked) {
    AppRig rig;
    const std::string video = "/memory/data/Bailacaras_1.mp4";
    rig.host.memoryFiles()->put(video, "mp4 bytes");
    // The path alone, without the mark, must not delete anything.
    rig.prefs().preload("borrarRuta", video);
    launch(rig);
    EXPECT_TRUE(rig.host.files().exists(video));
}

TEST(initScript, AMarkedVideoThatIsAlreadyGoneIsNoError) {
    AppRig rig;
    rig.prefs().preload("borrar", 1);  // and "borrarRuta" still "0": nothing was recorded
    launch(rig);
    EXPECT_FALSE(rig.host.logContains("Error deleting"));
    EXPECT_EQ(rig.appErrors(), std::vector<std::string>{});
    // The mark is cleared even when there was nothing to delete.
    EXPECT_EQ(rig.prefs().flushedInt("borrar"), 0);
    EXPECT_EQ(rig.scene(), escenas::kSplash);
}

TEST(initScript, AFailedDeletionIsLoggedNotRetriedAndStartUpGoesOn) {
    AppRig rig;
    const std::string video = "/memory/data/Bailacaras_1.mp4";
    rig.host.memoryFiles()->put(video, "mp4 bytes");
    // The file stays in place but its removal is refused, which tells this case apart from a video
    // that is already gone.
    rig.host.memoryFiles()->setRemovesFail(true);
    rig.prefs().preload("borrar", 1);
    rig.prefs().preload("borrarRuta", video);
    launch(rig);
    EXPECT_TRUE(rig.host.logContains("Error deleting " + rig.host.files().lastError()));
    EXPECT_TRUE(rig.host.files().exists(video));
    // With the mark already at 0 the next launch does not try again, although the video is still
    // there.
    EXPECT_EQ(rig.prefs().flushedInt("borrar"), 0) << "cleared before the deletion was tried";
    EXPECT_EQ(rig.scene(), escenas::kSplash);
}

TEST(initScript, AMarkedPathThatIsNoRecordedVideoIsLoggedAndLeft) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: the default "0"
        const char* file;
    };
    // The last path begins with /memory/data/ but resolves to /memory/fotos/boda.mp4, so comparing
    // only the beginning of the stored text would wrongly accept it.
    const Case cases[] = {
        // "0" means no video; a file named 0 where the app was started stays.
        {"no video recorded", nullptr, "0"},
        {"a user's document", "/home/ana/Documentos/tesis.odt", "/home/ana/Documentos/tesis.odt"},
        {"out of the folder through ..", "/memory/data/../fotos/boda.mp4",
         "/memory/fotos/boda.mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRig rig;
        rig.host.memoryFiles()->put(c.file, "bytes");
        rig.prefs().preload("borrar", 1);
        if (c.stored) rig.prefs().preload("borrarRuta", c.stored);
        launch(rig);
        EXPECT_TRUE(rig.host.files().exists(c.file));
        // The log line is expected only for a recorded path that is turned down; the default "0"
        // is passed over silently.
        EXPECT_EQ(rig.host.logContains("Not deleting"), c.stored != nullptr);
        EXPECT_EQ(rig.prefs().flushedInt("borrar"), 0);
        EXPECT_EQ(rig.scene(), escenas::kSplash);
    }
}

TEST(initScript, AFailingStoreStillLeadsToTheSplashMenu) {
    AppRig rig;
    // With the store taken away before the launch, start-up cannot read or write preferences. The
    // failure has to end up in the log and must not keep the splash scene from loading.
    rig.engine().services().set<PreferenceStore>(nullptr);
    launch(rig);
    EXPECT_EQ(rig.scene(), escenas::kSplash);
    EXPECT_TRUE(rig.host.logContains("initScript start-up"));
}

}  // namespace
}  // namespace bc
