/*
 * Checks which platform services each kit installs and how the headless host reacts when one is
 * absent. The kit tests fill a bare Services object and compare the names from missingServices
 * with an exact, ordered list, so both an extra gap and an unexpected service fail. The host tests
 * go through the HeadlessHost constructor, using adjustKit to take services out, and tell required
 * services, which stop the start, from optional ones, which don't.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "hosts/headless/HeadlessHost.h"
#include "hosts/kits/DesktopKit.h"
#include "hosts/kits/FakesKit.h"
#include "hosts/kits/RequiredServices.h"
#include "platform/audio/AudioClipLoader.h"
#include "platform/engine/Engine.h"
#include "platform/facefinder/FakeFaceFinder.h"
#include "platform/media/FakeGallery.h"
#include "platform/media/FakeMoviePlayer.h"
#include "platform/media/FakeShareSheet.h"
#include "platform/media/FakeVideoRecorder.h"
#include "platform/media/SimulatedRecordingClock.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/CameraPictureSource.h"
#include "platform/system/FakeClipboard.h"
#include "tests/common/TempDir.h"

using namespace bc;
using ::testing::ElementsAre;

namespace {

// What a kit leaves to its host: the parts that hook into the engine.
const char* const kHostParts[] = {"Screen", "Input", "EventSystem"};

}  // namespace

TEST(FakesKit, HoldsEveryRequiredServiceButTheHostsOwnParts) {
    Engine engine;
    Services kit;
    installFakesKit(kit, engine, {});
    // The fakes kit also has a blank Screen for hosts that draw nothing.
    EXPECT_THAT(missingServices(kit), ElementsAre("Input", "EventSystem"));
    // The media fakes the headless host used to lack.
    EXPECT_NE((fakeIn<FakeGallery, Gallery>(kit)), nullptr);
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_NE((fakeIn<FakeMoviePlayer, MoviePlayer>(kit)), nullptr);
    EXPECT_NE((fakeIn<FakeShareSheet, ShareSheet>(kit)), nullptr);
    EXPECT_NE((fakeIn<FakeVideoRecorderFactory, VideoRecorderFactory>(kit)), nullptr);
    EXPECT_NE((fakeIn<SimulatedRecordingClockFactory, RecordingClockFactory>(kit)), nullptr);
    EXPECT_NE((fakeIn<FakeFaceFinder, FaceFinder>(kit)), nullptr);
}

TEST(DesktopKit, HoldsEveryRequiredServiceButTheHostsOwnParts) {
    // Declared first and so destroyed last: the kit and the engine are gone before the folder is
    // removed.
    test::TempDir data;
    Engine engine;
    Services kit;
    DesktopKitOptions options;
    options.settings.persistentDataPath = data.path().string();
    options.defaultAssetsFolder = BC_ASSETS_DIR;
    installDesktopKit(kit, engine, options);
    // Unlike the fakes kit, this one leaves out "Screen" as well, so all three host parts are
    // listed.
    EXPECT_THAT(missingServices(kit), ElementsAre(kHostParts[0], kHostParts[1], kHostParts[2]));
    // Real backends, not fakes.
    EXPECT_EQ((fakeIn<FakeClipboard, Clipboard>(kit)), nullptr);
    EXPECT_EQ((fakeIn<FakeGallery, Gallery>(kit)), nullptr);
    // The fallback for reading is 0, so getting 1 back shows that the value was really stored.
    kit.get<PreferenceStore>().setInt("probe", 1);
    EXPECT_EQ(kit.get<PreferenceStore>().getInt("probe", 0), 1);
}

TEST(HeadlessHostKit, EveryServiceTheAppAsksForIsInstalled) {
    HeadlessHost host;
    EXPECT_TRUE(missingServices(host.engine().services()).empty());
    // The host's overrides replace single fakes and keep the rest.
    EXPECT_NE(host.memoryPrefs(), nullptr);
    // Naming a database file replaces the preferences kept in memory, which is why memoryPrefs()
    // turns null for the second host.
    test::TempDir data;
    HeadlessOptions real;
    real.preferenceDatabase = data.file("prefs.db");
    HeadlessHost withDatabase(real);
    EXPECT_EQ(withDatabase.memoryPrefs(), nullptr);
    EXPECT_TRUE(missingServices(withDatabase.engine().services()).empty());
}

// Each case removes one service through adjustKit and expects the constructor to throw with
// exactly that name in the message. The removers are plain function pointers, so their lambdas
// can't capture anything.
TEST(HeadlessHostKit, StartUpFailsNamingARequiredServiceTheKitLacks) {
    struct Case {
        const char* name;
        void (*drop)(Services&);
    } cases[] = {
        {"Gallery", [](Services& k) { k.remove<Gallery>(); }},
        {"PreferenceStore", [](Services& k) { k.remove<PreferenceStore>(); }},
        {"ShareSheet", [](Services& k) { k.remove<ShareSheet>(); }},
        {"VideoRecorderFactory", [](Services& k) { k.remove<VideoRecorderFactory>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessOptions options;
        options.adjustKit = c.drop;
        try {
            // The constructor should throw here; the next line is reached only if it didn't, and
            // then fails the case.
            HeadlessHost host(options);
            ADD_FAILURE() << "the host started without " << c.name;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("missing platform services: ") + c.name);
        }
    }
    // Two missing are both named, in the list's order.
    HeadlessOptions options;
    // Removed in the reverse of the expected order, so the message can't simply follow the order
    // of removal.
    options.adjustKit = [](Services& k) {
        k.remove<MoviePlayer>();
        k.remove<Settings>();
    };
    // Stays empty if the host starts after all, and the comparison below then fails.
    std::string error;
    try {
        HeadlessHost host(options);
    } catch (const std::logic_error& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "missing platform services: Settings, MoviePlayer");
}

TEST(HeadlessHostKit, AnOptionalServiceMayBeMissing) {
    HeadlessOptions options;
    options.render = false;  // no renderer: no camera picture to record
    options.adjustKit = [](Services& k) { k.remove<AudioClipLoader>(); };
    HeadlessHost host(options);
    // find() gives null for an absent service, so the test can ask without an exception.
    EXPECT_EQ(host.engine().services().find<CameraPictureSource>(), nullptr);
    EXPECT_EQ(host.engine().services().find<AudioClipLoader>(), nullptr);
    // Running frames shows that the host also works without these services, beyond merely being
    // constructed.
    host.runFrames(2);
}
