/*
 * Runs whole flows against the small test app and checks the exit code, the printed report and the
 * files left in the output folder. A flow travels from YAML text through parseFlowText to runFlow,
 * which builds the world from the header, launches the app and performs the steps until one fails.
 * Most tests go through run(); those that need another app or a separate base folder fill the
 * options themselves. The process's time zone and the temporary folder are shared between tests,
 * so a test that changes them has to put them back or start from a fresh folder.
 */
#include "hosts/flow/FlowRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "hosts/flow/FlowParser.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/Texture.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/system/FakeWallClock.h"
#include "tests/hosts/flow/FlowTestApp.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// Keeps the output folder next to the outcome and the report, so that a test can look at
// screenshots, the log and the data folder after the run.
struct Ran {
    FlowOutcome outcome;
    std::string printed;
    std::string outDir;
    bool contains(const std::string& s) const { return printed.find(s) != std::string::npos; }
};

// Deletes what an earlier run left under this name before creating the folder, since the temporary
// folder can outlive the process. Asking twice for one name in a test would wipe the first folder.
std::string freshFolder(const std::string& name) {
    const std::string dir = testing::TempDir() + "/flow-runner/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs `yaml` against the test app; the output folder is named after the test.
// `outDir` empty: a fresh folder named after the test. `app` empty: the test app.
Ran run(const std::string& yaml, std::string outDir = {}, std::optional<FlowApp> app = {}) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // One test may call run() several times, so the count goes into the folder's name and keeps a
    // later run from erasing the files of an earlier one.
    static int count = 0;
    Ran r;
    // A folder passed by the caller is used as it is, without emptying it. The tests about
    // leftovers and links depend on that.
    r.outDir = !outDir.empty() ? outDir
                               : freshFolder(std::string(info->name()) + "-" + std::to_string(++count));
    // The output folder is also the base for relative paths in the header.
    const FlowParseResult parsed = parseFlowText(yaml, "t.yaml", r.outDir);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded
    // here and the next line leaves early.
    EXPECT_TRUE(parsed) << parsed.error.describe();
    if (!parsed) return r;
    std::ostringstream out;
    FlowRunOptions options;
    options.outDir = r.outDir;
    // The runner writes through this pointer, so the stream has to live until runFlow returns.
    options.out = &out;
    // Each run gets a new test app unless the caller passes its own, so changes made to an app
    // description do not carry over to the next run.
    r.outcome = runFlow(*parsed.flow, app ? *app : test::flowTestApp(), options);
    r.printed = out.str();
    return r;
}

// The flow goes to the game and back, and the report numbers its seven steps from 1. A within
// belongs to the step above it and is not counted, which makes back the fifth.
TEST(FlowRunner, AFlowWhoseEveryExpectationHoldsPassesPrintingEachStep) {
    const Ran r = run(R"F(
name: menu to game and back
steps:
  - expect_scene: Menu
    within: 2
  - tap: Start
  - expect_scene: Game
  - expect_text: {object: Title, is: "Game on"}
  - back
  - expect_log: "game: back"
  - expect_scene: Menu
)F");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;
    EXPECT_TRUE(r.contains("flow t.yaml: menu to game and back")) << r.printed;
    EXPECT_TRUE(r.contains("  1. expect scene \"Menu\" within 2 s ... ok (")) << r.printed;
    // The tap reports the point it used. Its x of 270 is half of the default width of 540.
    EXPECT_TRUE(r.contains("  2. tap 'Start' ... ok, at (270, 780)")) << r.printed;
    EXPECT_TRUE(r.contains("  5. back (Escape) ... ok")) << r.printed;
    EXPECT_TRUE(r.contains("flow passed: 7 steps")) << r.printed;
    EXPECT_TRUE(fs::exists(r.outDir + "/log.txt"));
}

TEST(FlowRunner, AWrongExpectationStopsTheRunAtItsStepWithWhatWasExpectedAndFound) {
    const Ran r = run(R"F(steps:
  - tap: Count
    within: 2
  - expect_text: {object: Counter, is: "taps: 5"}
    within: 0.5
  - screenshot: never.png
)F");
    EXPECT_EQ(r.outcome.exitCode, 1);
    EXPECT_EQ(r.outcome.failedStep, 2);
    // The message for the caller is a single line with position, expected and found. The printed
    // report splits the same facts over several lines and adds the end of the log.
    EXPECT_EQ(r.outcome.message,
              "t.yaml:4: step 2 (expect_text): expected the text of 'Counter' to be \"taps: 5\" "
              "within 0.5 s, "
              "found \"taps: 1\"");
    EXPECT_TRUE(
        r.contains("  2. expect the text of 'Counter' to be \"taps: 5\" within 0.5 s ... FAILED"))
        << r.printed;
    EXPECT_TRUE(r.contains("     expected: the text of 'Counter' to be \"taps: 5\" within 0.5 s\n"))
        << r.printed;
    EXPECT_TRUE(r.contains("     found:    \"taps: 1\"\n")) << r.printed;
    EXPECT_TRUE(r.contains("     last log lines:\n")) << r.printed;
    EXPECT_TRUE(r.contains("[info] boot: config of")) << "the log's tail is shown\n" << r.printed;
    EXPECT_FALSE(fs::exists(r.outDir + "/never.png")) << "no step runs after the failure";
    EXPECT_TRUE(fs::exists(r.outDir + "/log.txt")) << "the log is written on failure too";
}

// Each case is an object that cannot be tapped for a different reason: not interactable, missing,
// inactive, or with nothing that takes a click. The expected part is the same sentence for all
// four, so the reason has to come from what was found.
TEST(FlowRunner, ATapFailsSayingWhyTheObjectCannotBeTapped) {
    struct Case {
        const char* tap;
        const char* found;
    };
    const Case cases[] = {
        {"Locked", "'Locked' is not interactable"},
        {"Nobody", "no object named 'Nobody'"},
        {"PanelText", "'PanelText' is inactive"},
        {"Counter", "'Counter' has nothing to click"},
    };
    for (const Case& c : cases) {
        // Waits for the menu first, so the tap is judged against a loaded scene. The tap has no
        // within and fails at once instead of waiting for the object to change.
        const Ran r = run(std::string("steps:\n  - expect_scene: Menu\n    within: 2\n  - tap: ") +
                          c.tap + "\n");
        EXPECT_EQ(r.outcome.exitCode, 1) << c.tap;
        EXPECT_TRUE(
            r.contains(std::string("expected: '") + c.tap + "' active and interactable, to tap"))
            << r.printed;
        EXPECT_TRUE(r.contains(std::string("found:    ") + c.found)) << r.printed;
    }
}

// Locked starts out not interactable and becomes so a little later. A tap with 1.5 s to spare
// waits for that and succeeds, while an expectation limited to 0.5 s gives up before it happens.
TEST(FlowRunner, ATapOrAnExpectationWaitsUpToItsLimit) {
    const Ran passes = run(R"F(steps:
  - expect_scene: Menu
    within: 2
  - expect_not_interactable: Locked
  - tap: Locked
    within: 1.5
  - expect_log: "locked: tapped"
  - expect_interactable: Locked
)F");
    EXPECT_EQ(passes.outcome.exitCode, 0) << passes.printed;

    // Same start with a shorter limit, which shows that waiting ends at the limit and reports the
    // state seen then.
    const Ran tooSoon = run(R"F(steps:
  - expect_scene: Menu
    within: 2
  - expect_interactable: Locked
    within: 0.5
)F");
    EXPECT_EQ(tooSoon.outcome.exitCode, 1);
    EXPECT_TRUE(tooSoon.contains("found:    'Locked' is not interactable")) << tooSoon.printed;
}

TEST(FlowRunner, TheHeaderSetsTheDeviceTheLocaleTheClockAndTheStoredEntries) {
    // The flow's date is the device's local date whatever the machine's zone;
    // the machine's zone is back once the run ends.
    setenv("TZ", "Asia/Tokyo", 1);
    // The first expect_log moves the mark from which later ones search, so the other boot lines
    // ask for since: start; otherwise they could already lie behind the mark. If the date were
    // read in the machine's zone, nine hours ahead of UTC, the clock would show 1794618000 instead
    // of 1794650400.
    const Ran r = run(R"F(
device:
  screen: [720, 1280]
  system_language: Spanish
  locale: es_ES
  graphics_memory_mb: 1024
  system_memory_mb: 3000
  processors: 4
  processor_mhz: 1500
date: "2026-11-14 10:00"
stored:
  baile: 3
  borrarRuta: /tmp/video.mp4
steps:
  - expect_log: "boot: screen 720x1280, Spanish, gpu 1024, ram 3000, cpu 4x1500"
    within: 1
  - expect_log: {contains: "boot: locale ES español", since: start}
  - expect_log: {contains: "boot: clock 1794650400, local 2026-11-14 10:00", since: start}
  - expect_log: {contains: "boot: stored baile 3, ruta /tmp/video.mp4", since: start}
  - expect_stored: {key: baile, value: 3, in: storage}
)F");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;
    // Ties the number in the flow to its date: read as UTC, 2026-11-14 10:00 is 1794650400 seconds
    // after the epoch.
    EXPECT_EQ(*FakeWallClock::parseUtc("2026-11-14 10:00"), 1794650400.0);
    // Comparing a null pointer as a string would not be a valid check, so the variable must exist
    // before its value is compared.
    ASSERT_NE(getenv("TZ"), nullptr);
    EXPECT_STREQ(getenv("TZ"), "Asia/Tokyo");
    // Clears the zone set above, which would otherwise stay in the process for the tests that
    // follow.
    unsetenv("TZ");
    EXPECT_TRUE(r.contains("device 720x1280, Spanish, locale es_ES, 2026-11-14 10:00 UTC"))
        << r.printed;

    // Without a locale the app has to see that there is none, not a default one.
    const Ran noLocale =
        run("device: {locale: none}\nsteps:\n  - expect_log: \"boot: no locale\"\n    within: 1\n");
    EXPECT_EQ(noLocale.outcome.exitCode, 0) << noLocale.printed;
}

// One run gets its configuration from the sandbox server and the other is told to fail that
// request. Both flows pass, because the second one expects the error line that the app logs.
TEST(FlowRunner, TheAppReachesTheSandboxAdServerOverLoopback) {
    const Ran served = run(R"F(steps:
  - expect_log: {contains: "boot: config of", level: info}
    within: 5
  - expect_scene: Menu
    within: 1
)F");
    EXPECT_EQ(served.outcome.exitCode, 0) << served.printed;
    EXPECT_TRUE(served.contains("ad server http://127.0.0.1:")) << served.printed;

    // The fault is given as a bare word here, the short form of the mapping that can also carry a
    // delay.
    const Ran failing = run(R"F(
ad_server:
  misbehave:
    get_app_cliente: server_error
steps:
  - expect_log: {contains: "boot: config failed", level: error}
    within: 5
)F");
    EXPECT_EQ(failing.outcome.exitCode, 0) << failing.printed;
}

// Memory and storage part ways until something flushes. Tapping Count changes memory alone,
// tapping Save brings storage up to date, and set_stored with flush: false makes them differ
// again: "many" in memory, 1 in storage. The ninth step then asks memory for 1 and fails on
// purpose, which proves that the two places are really read apart.
TEST(FlowRunner, StoredEntriesAreCheckedInMemoryOrInStorageAsTheFlowSays) {
    const Ran r = run(R"F(steps:
  - tap: Count
    within: 2
  - expect_stored: {key: taps, value: 1, in: memory}
  - expect_stored: {key: taps, absent: true, in: storage}
  - tap: Save
  - expect_stored: {key: taps, value: 1, in: storage}
  - set_stored: {key: taps, value: "many", flush: false}
  - expect_stored: {key: taps, value: "many", in: memory}
  - expect_stored: {key: taps, value: 1, in: storage}
  - expect_stored: {key: taps, value: 1, in: memory}
)F");
    EXPECT_EQ(r.outcome.exitCode, 1);
    EXPECT_EQ(r.outcome.failedStep, 9) << r.printed;
    EXPECT_TRUE(r.contains("found:    the text \"many\"")) << r.printed;
}

// Entries from the database and from the header reach the app together: baile comes from the file,
// borrarRuta from stored. What the app saves during the run must not appear in the given file.
TEST(FlowRunner, AGivenPreferenceDatabaseIsReadAndOnlyItsCopyIsWritten) {
    const std::string dir = freshFolder("database");
    const std::string db = dir + "/given.sqlite";
    {
        // The inner scope closes the store before the run, so the flow opens a database that no
        // other connection is holding.
        SqlitePreferenceStore store(db);
        store.setInt("baile", 5);
        ASSERT_TRUE(store.flush());
    }
    const Ran r = run("preference_database: " + db + R"F(
stored: {borrarRuta: "/x.mp4"}
steps:
  - expect_log: "boot: stored baile 5, ruta /x.mp4"
    within: 1
  - tap: Count
    within: 2
  - tap: Save
  - expect_stored: {key: taps, value: 1, in: storage}
  - expect_stored: {key: baile, value: 5, in: storage}
)F");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;
    // Opens the original file again after the run to look for entries that should exist in the
    // copy alone.
    SqlitePreferenceStore given(db);
    EXPECT_FALSE(given.has("taps")) << "the flow's writes went to its copy";
    EXPECT_FALSE(given.has("borrarRuta"));
}

// An expectation on the log starts searching after the previous log expectation, and since: start
// lifts that limit. The same line found twice shows it: the second search fails with the default
// and passes from the start.
TEST(FlowRunner, LogExpectationsLookSinceThePreviousExpectationUnlessTold) {
    struct Case {
        const char* steps;
        int exitCode;
    };
    // The failing cases matter as much as the passing ones. Asking for level warning does not
    // match the app's boot line. The expect_no_log with a limit watches for 1.5 s while nothing
    // taps Locked, so it holds; after a tap the line is there and it fails. Further down, "boot:"
    // counts as absent because the earlier expect_log has already moved past those lines.
    const Case cases[] = {
        {"- expect_log: \"boot: screen\"\n  within: 1\n- expect_log: {contains: \"boot: screen\", "
         "since: start}\n",
         0},
        {"- expect_log: \"boot: screen\"\n  within: 1\n- expect_log: \"boot: screen\"\n", 1},
        {"- expect_log: {contains: \"boot: screen\", level: warning}\n  within: 1\n", 1},
        {"- expect_no_log: \"locked: tapped\"\n  within: 1.5\n", 0},
        {"- tap: Locked\n  within: 2\n- expect_no_log: \"locked: tapped\"\n", 1},
        {"- tap: Locked\n  within: 2\n- expect_no_log: {contains: \"locked: tapped\", since: "
         "start}\n",
         1},
        {"- expect_log: \"boot: config\"\n  within: 2\n- tap: Locked\n  within: 2\n- "
         "expect_no_log: \"boot:\"\n",
         0},
        // Only log expectations move the mark: the tap's line is still ahead
        // after an expect_scene and an expect_active.
        {"- tap: Locked\n  within: 2\n- expect_scene: Menu\n- expect_active: Locked\n- "
         "expect_log: \"locked: tapped\"\n",
         0},
    };
    for (const Case& c : cases) {
        std::string steps = c.steps;
        std::string indented;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Puts two spaces in front of each line to nest the steps under the steps key, so "-
            // tap" becomes "  - tap" and its "  within" becomes "    within". The first test also
            // keeps steps[i - 1] from being read at i = 0. Nothing follows the last line break, so
            // no stray spaces are added there.
            if (i == 0 || steps[i - 1] == '\n') indented += "  ";
            indented += steps[i];
        }
        const Ran r = run("steps:\n" + indented);
        EXPECT_EQ(r.outcome.exitCode, c.exitCode) << c.steps << r.printed;
    }
}

// The test app logs the gestures it receives, and each expect_log reads the effect of the step
// before it. The numbers can be followed by hand: a swipe of 200 to the left from (400, 60) ends
// at (200, 60), and a rotation with radius 100 holds the two fingers 200 apart. The spread gives
// no sizes, so it uses 100 to 300.
TEST(FlowRunner, GesturesReachTheAppAsFingers) {
    const Ran r = run(R"F(steps:
  - expect_scene: Menu
    within: 2
  - tap_at: [40, 40]
  - expect_log: "gesture: one finger (40, 40) -> (40, 40)"
  - drag: {from: [40, 100], to: [200, 100], frames: 4, hold: 0.2}
  - expect_log: "gesture: one finger (40, 100) -> (200, 100)"
  - swipe: {from: [400, 60], direction: left, distance: 200}
  - expect_log: "gesture: one finger (400, 60) -> (200, 60)"
  - pinch: {at: [270, 480], from: 300, to: 100}
  - expect_log: "gesture: two fingers 300 -> 100 apart, turned 0"
  - spread: {at: Logo}
  - expect_log: "gesture: two fingers 100 -> 300 apart, turned 0"
  - rotate: {at: [270, 480], degrees: 45, radius: 100}
  - expect_log: "gesture: two fingers 200 -> 200 apart, turned 45"
  - scroll: {object: List, amount: -3}
  - expect_log: "list: scrolled -3"
)F");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;
}

// The steps come in pairs around a change: the panel is inactive, is toggled and is then active;
// the file is missing, is written and then exists. That way a check that passes whatever the state
// would be caught.
TEST(FlowRunner, ObjectsSpritesFilesAndScreenshotsAreChecked) {
    const Ran r = run(R"F(steps:
  - expect_scene: Menu
    within: 2
  - expect_sprite_size: {object: Logo, width: 64, height: 32}
  - expect_sprite: {object: Logo, texture: logo}
  - expect_inactive: Panel
  - tap: Toggle
  - expect_active: Panel
  - expect_text: {object: Panel, contains: "the panel"}
  - expect_file: {path: notes/hello.txt, exists: false}
  - tap: Writer
  - expect_file: notes/hello.txt
  - screenshot: shots/menu
)F");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;
    std::ifstream png(r.outDir + "/shots/menu.png", std::ios::binary);
    ASSERT_TRUE(png) << r.printed;
    // Starts as zeros, so a file shorter than 24 bytes leaves defined values that fail the
    // comparisons below.
    char header[24] = {};
    png.read(header, sizeof header);
    // A PNG file begins with a byte that is not text, and the letters follow it, hence the offset
    // of 1.
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // Joins four bytes with the highest first, as PNG stores its numbers. The casts matter where
    // char is signed: 960 is 0x03C0, and the byte C0 would otherwise become negative and spoil the
    // result.
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) |
               static_cast<unsigned char>(header[at + 3]);
    };
    // After the 8 bytes of signature and the 8 of the first chunk's length and type come the width
    // at 16 and the height at 20. The size is that of the default screen, 540 by 960.
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
    EXPECT_TRUE(fs::exists(r.outDir + "/data/notes/hello.txt"))
        << "the data folder is in the output folder";

    // The width alone is wrong here, which is enough to fail, and the report gives the real size.
    const Ran wrongSize = run(
        "steps:\n  - expect_sprite_size: {object: Logo, width: 32, height: 32}\n    within: 2\n");
    EXPECT_EQ(wrongSize.outcome.exitCode, 1);
    EXPECT_TRUE(wrongSize.contains("found:    a sprite of 64x32")) << wrongSize.printed;
}

TEST(FlowRunner, WhatTheAppHandsToTheSystemIsChecked) {
    // The first step must hold for a whole second before anything is tapped; after Share the same
    // kind of address has to be found. The https address goes to the clipboard and does not count
    // as opened. Activating Panel is enough to make PanelText active as well.
    const Ran r = run(R"F(steps:
  - expect_not_opened: market://
    within: 1
  - tap: Share
    within: 2
  - expect_opened: "market://details?id=7"
  - expect_not_opened: https://
  - expect_clipboard: "https://store.example/app?id=7"
  - expect_clipboard: {contains: "store.example"}
  - activate: Panel
  - expect_active: PanelText
)F");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;
}

TEST(FlowRunner, AWorldThatCannotBeMadeFailsBeforeTheFirstStep) {
    // Shows first that this one-step flow passes with the normal app, so the failure below can
    // come from the start scene alone.
    const Ran r = run("steps:\n  - back\n");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.printed;
    const FlowParseResult parsed = parseFlowText("steps: [back]\n", "t.yaml", ".");
    ASSERT_TRUE(parsed);
    FlowApp noScene = test::flowTestApp();
    // Changes a local description of the app and nothing that the other tests use.
    noScene.startScene = "Nowhere";
    std::ostringstream out;
    FlowRunOptions options;
    options.outDir = freshFolder("no-start-scene");
    options.out = &out;
    const FlowOutcome outcome = runFlow(*parsed.flow, noScene, options);
    EXPECT_EQ(outcome.exitCode, 1);
    // Step 0 means that the failure came before the steps, as it does in the parser's errors.
    EXPECT_EQ(outcome.failedStep, 0);
    EXPECT_NE(out.str().find("the app has no scene named \"Nowhere\""), std::string::npos)
        << out.str();
}

// Reads the state before and after tapping Fade, which swaps the music for the chime, recolours
// the logo and disables a text. The alpha written as 40 in hexadecimal is 64/255, about 0.25098.
// That is 0.00098 away from 0.25, so the check with a tolerance of 0.001 holds too. PanelText
// counts as 0 until inactive objects are included.
TEST(FlowRunner, SoundColourEnabledComponentsAndCountsAreChecked) {
    const Ran r = run(R"F(steps:
  - expect_scene: Menu
    within: 2
  - expect_sound: {object: Music, clip: tune, playing: true, loop: true, volume: 0.5, alone: true}
  - expect_sound: {object: Chime, playing: false}
  - expect_color: {object: Logo, color: [1, 1, 1, 1]}
  - expect_enabled: {object: Counter, component: Text}
  - expect_count: {tag: Pressable, is: 8}
  - expect_count: {name: PanelText, is: 0}
  - expect_count: {name: PanelText, is: 1, include_inactive: true}
  - tap: Fade
  - expect_sound: {clip: chime, playing: true, loop: false, alone: true}
  - expect_sound: {object: Music, playing: false}
  - expect_color: {object: Logo, color: "#FF800040"}
  - expect_color: {object: Logo, alpha: 0.25, tolerance: 0.001}
  - expect_disabled: {object: Counter, component: Text}
)F");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;

    struct Case {
        const char* step;
        const char* found;
    };
    // Each step contradicts the menu's state in one respect, and the text to find is the state
    // that the runner reports back. Missing things have wordings of their own: no audio source for
    // the clip, no audio source on the object, nothing that has a colour, no such component.
    const Case cases[] = {
        {"expect_sound: {object: Music, playing: true, volume: 1}",
         "'Music' with the clip \"tune\" playing, looping, volume 0.5"},
        {"expect_sound: {object: Music, playing: true, loop: false}", "looping"},
        {"expect_sound: {clip: chime, playing: true}", "'Chime' with the clip \"chime\" silent"},
        {"expect_sound: {clip: drums, playing: true}", "no audio source of the clip \"drums\""},
        {"expect_sound: {object: Logo, playing: true}", "no audio source on 'Logo'"},
        {"expect_sound: {object: Chime, playing: true, alone: true}", "silent"},
        {"expect_color: {object: Logo, alpha: 0.5}", "the colour (1, 1, 1, 1)"},
        {"expect_color: {object: Probe, alpha: 1}", "has no image, text or sprite renderer"},
        {"expect_disabled: {object: Counter, component: Text}", "its Text is enabled"},
        {"expect_enabled: {object: Counter, component: Button}", "'Counter' has no Button"},
        {"expect_count: {tag: Pressable, is: 3}", "found:    8"},
    };
    for (const Case& c : cases) {
        const Ran failed =
            run(std::string("steps:\n  - expect_scene: Menu\n    within: 2\n  - ") + c.step + "\n");
        EXPECT_EQ(failed.outcome.exitCode, 1) << c.step << failed.printed;
        EXPECT_TRUE(failed.contains(c.found)) << c.step << "\n" << failed.printed;
    }
}

TEST(FlowRunner, FilesArePutInPlaceBeforeTheLaunchAndAStoredPathCanNameThem) {
    const std::string dir = freshFolder("files-fixture");
    std::ofstream(dir + "/clip.mp4") << "not really a video";
    // Does not use run(), because the fixture's folder has to be the base for from: clip.mp4 while
    // the output goes to another folder.
    const FlowParseResult parsed = parseFlowText(R"F(
files:
  - {path: old.mp4, in: videos, from: clip.mp4}
  - {path: notes/a.txt, text: "hello"}
stored:
  borrarRuta: {videos: old.mp4}
steps:
  - expect_log: "/data/old.mp4"
    within: 1
  - expect_file: {path: old.mp4, in: videos}
  - expect_file: notes/a.txt
  - expect_no_file: notes/b.txt
  - expect_stored: {key: borrarRuta, value: {videos: old.mp4}, in: memory}
  - put_file: {path: notes/b.txt, text: ""}
  - expect_file: notes/b.txt
)F",
                                                 "t.yaml", dir);
    ASSERT_TRUE(parsed) << parsed.error.describe();
    const std::string out = freshFolder("files-out");
    std::ostringstream printed;
    FlowRunOptions options;
    options.outDir = out;
    options.out = &printed;
    ASSERT_EQ(runFlow(*parsed.flow, test::flowTestApp(), options).exitCode, 0) << printed.str();
    // The entry asked for the videos folder, and the file is found under data in the output
    // folder, which agrees with the path expected in the log.
    std::ifstream copied(out + "/data/old.mp4");
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::string content((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "not really a video");

    // A later run in the same folder starts from an empty data folder; a link
    // left in place of it is removed, never followed.
    const std::string elsewhere = freshFolder("files-elsewhere");
    std::ofstream(elsewhere + "/keep.txt") << "keep";
    fs::remove_all(out + "/data");
    fs::create_directory_symlink(elsewhere, out + "/data");
    // Reuses the folder whose data was replaced by the link. Looking for keep.txt proves that the
    // app's data folder is a new one, since through the link the file would be visible.
    const Ran again = run("steps:\n  - expect_no_file: notes/a.txt\n  - expect_no_file: keep.txt\n", out);
    EXPECT_EQ(again.outcome.exitCode, 0) << again.printed;
    // The file behind the link must survive, which shows that clearing the data folder removed the
    // link and not its target's contents.
    EXPECT_TRUE(fs::exists(elsewhere + "/keep.txt"));
    EXPECT_FALSE(fs::is_symlink(out + "/data"));
}

TEST(FlowRunner, TheTimeZoneMakesTheDateLocalToIt) {
    // 10:00 in Madrid in November is 09:00 UTC.
    const Ran r = run(R"F(
time_zone: Europe/Madrid
date: "2026-11-14 10:00"
steps:
  - expect_log: "boot: clock 1794646800, local 2026-11-14 10:00"
    within: 1
)F");
    // 1794646800 is 3600 seconds less than the number for the same date in UTC, the one hour by
    // which Madrid is ahead in November.
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;
}

// The Jump scene passes control to another scene when it starts. A screenshot as the very first
// step must wait for that, or it would catch a picture with nothing drawn yet.
TEST(FlowRunner, AFirstStepScreenshotShowsTheSceneTheStartSceneHandsOverTo) {
    FlowApp jump = test::flowTestApp();
    jump.startScene = "Jump";
    const Ran r = run("steps:\n  - screenshot: first\n", {}, jump);
    ASSERT_EQ(r.outcome.exitCode, 0) << r.printed;
    std::ifstream file(r.outDir + "/first.png", std::ios::binary);
    // Reads the whole file as bytes for the decoder; the parentheses keep the line from declaring
    // a function.
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
    std::shared_ptr<Texture> picture = decodeImage(png);
    ASSERT_TRUE(picture);
    int lit = 0;
    // Adds 1 for a pixel with any colour in it and ignores alpha, so an opaque black pixel counts
    // as dark.
    for (const Color32& p : picture->getPixels()) lit += (p.r | p.g | p.b) != 0;
    EXPECT_GT(lit, 1000) << "the menu's buttons are drawn, not a black picture";
}

// The exception leaves the callback that registers the scenes. The runner has to turn it into exit
// code 1 and a line with its text, so that a caller still gets an outcome.
TEST(FlowRunner, AWorldThatThrowsFailsTheRunInsteadOfAbortingIt) {
    const FlowParseResult parsed = parseFlowText("steps:\n  - screenshot: a\n", "t.yaml", ".");
    ASSERT_TRUE(parsed);
    FlowApp throwing = test::flowTestApp();
    throwing.registerScenes = [](Engine&) { throw std::runtime_error("no scenes today"); };
    std::ostringstream out;
    FlowRunOptions options;
    options.outDir = freshFolder("throwing-world");
    options.out = &out;
    const FlowOutcome outcome = runFlow(*parsed.flow, throwing, options);
    EXPECT_EQ(outcome.exitCode, 1) << out.str();
    EXPECT_NE(out.str().find("the world could not be made: no scenes today"), std::string::npos)
        << out.str();
}

TEST(FlowRunner, AScreenshotOrTheLogIsNeverWrittenThroughASymbolicLink) {
    const std::string elsewhere = freshFolder("links-elsewhere");
    std::ofstream(elsewhere + "/victim.png") << "untouched";
    struct Case {
        const char* link;  // inside the output folder
        const char* target;
        const char* step;
    };
    // The links stand in three places: the screenshot file, a folder on the way to it, and the
    // log. An empty target makes shots point at the other folder itself, where a.png would
    // otherwise land. In the last case the back step has nothing to do with files, and the run
    // still fails when the log is written.
    const Case cases[] = {
        {"shot.png", "victim.png", "screenshot: shot"},
        {"shots", "", "screenshot: shots/a"},
        {"log.txt", "victim.png", "back"},
    };
    for (const Case& c : cases) {
        const std::string out = freshFolder(std::string("links-") + c.link);
        fs::create_symlink(elsewhere + "/" + c.target, out + "/" + c.link);
        // The folder is passed in because run() leaves it as it is, and the link just made has to
        // be there when the run starts.
        const Ran r = run(std::string("steps:\n  - ") + c.step + "\n", out);
        EXPECT_EQ(r.outcome.exitCode, 1) << c.link << r.printed;
        EXPECT_TRUE(r.contains("symbolic link; not followed")) << r.printed;
    }
    std::ifstream victim(elsewhere + "/victim.png");
    std::string content((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "untouched");
    // Counts the entries to catch new files as well: victim.png has to be the single one left.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
}

TEST(FlowRunner, AFullDiskFailsTheRunSayingWhatCouldNotBeWritten) {
    const std::string out = freshFolder("full-disk");
    // Mounting needs privileges that an ordinary user does not have, so the test is skipped where
    // it is not allowed. The small size means the disk can be filled quickly without touching the
    // real one.
    if (mount("tmpfs", out.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    // Made while there is still room, before the rest of the space is used up.
    fs::create_directories(out + "/data");
    {
        // Fill it.
        std::ofstream fill(out + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        // Up to 64 blocks of 4096 bytes are 256 KiB, four times the size of the mount, so the
        // space runs out first and the failed stream ends the loop.
        for (int i = 0; i < 64 && fill; ++i) fill << block;
    }
    const Ran r = run("steps:\n  - expect_scene: Menu\n    within: 2\n", out);
    // Everything checked below is already in memory. Left mounted, the folder could not be removed
    // by the next run that asks for it.
    umount(out.c_str());
    EXPECT_EQ(r.outcome.exitCode, 1) << r.printed;
    EXPECT_TRUE(r.contains("the log could not be written")) << r.printed;
    EXPECT_TRUE(r.contains("No space left on device")) << r.printed;
}

TEST(FlowRunner, APreferenceDatabaseIsReadWithTheCommitsStillInItsWal) {
    const std::string dir = freshFolder("wal-fixture");
    const std::string db = dir + "/live.sqlite";
    // An open store keeps its last commit in the -wal file; the fixture is the
    // two files as a launch that never checkpointed left them.
    {
        SqlitePreferenceStore store(db);
        store.setInt("baile", 6);
        ASSERT_TRUE(store.flush());
        // Without this file the fixture would hold nothing pending, and the test would pass
        // without trying what it is meant to try.
        ASSERT_TRUE(fs::exists(db + "-wal"));
        // Both copies are taken while the store is open, since SQLite normally merges the log into
        // the database and deletes it when the last connection closes. The second copy must carry
        // the database's name plus -wal, which is where SQLite looks for it.
        fs::copy_file(db, dir + "/fixture.sqlite");
        fs::copy_file(db + "-wal", dir + "/fixture.sqlite-wal");
    }
    const Ran r = run("preference_database: " + dir + R"F(/fixture.sqlite
steps:
  - expect_log: "boot: stored baile 6"
    within: 1
)F");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;
}

// The file is a page of the letter z, which SQLite does not accept as a database. The store's
// complaint has to show up in the same log that the flow searches, and the run goes on: the flow
// passes because it expects that error.
TEST(FlowRunner, ThePreferenceStoresOwnLinesReachTheFlowsLog) {
    const std::string dir = freshFolder("bad-fixture");
    std::ofstream(dir + "/broken.sqlite") << std::string(4096, 'z');
    const Ran r = run("preference_database: " + dir + R"F(/broken.sqlite
steps:
  - expect_log: {contains: "preferences:", level: error, since: start}
    within: 1
)F");
    EXPECT_EQ(r.outcome.exitCode, 0) << r.printed;
}

}  // namespace
}  // namespace bc
