/*
 * Runs whole flows against the test app and checks the outcome, the printed report and the files
 * left in the output folder. run parses the YAML, calls runFlow with a fresh folder and a string
 * stream, and returns what came out as a Ran. Many checks rest on lines the app logs, such as
 * "boot: ..." and "gesture: ...", so its wording and layout are tied to these tests. The steps of
 * a flow depend on their order, since an expectation also moves the point from which the next one
 * searches the log.
 */
#include "hosts/flow/FlowRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/flow/FlowParser.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/system/FakeWallClock.h"
#include "tests/hosts/flow/FlowTestApp.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

struct Ran {
    FlowOutcome outcome;
    std::string printed;
    std::string outDir;
    bool contains(const std::string& s) const { return printed.find(s) != std::string::npos; }
};

std::string freshFolder(const std::string& name) {
    const std::string dir = testing::TempDir() + "/flow-runner/" + name;
    // A folder from an earlier run of the tests may still be there, and an old log.txt or
    // never.png in it would upset the checks on which files exist.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs `yaml` against the test app; the output folder is named after the test.
Ran run(const std::string& yaml) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The count keeps rising for the life of the process, so a test that calls run twice gets two
    // folders and the second run does not wipe the first.
    static int count = 0;
    Ran r;
    r.outDir = freshFolder(std::string(info->name()) + "-" + std::to_string(++count));
    // The output folder also serves as the base for relative paths in the flow.
    const FlowParseResult parsed = parseFlowText(yaml, "t.yaml", r.outDir);
    // An ASSERT would not compile in a function that returns a value, so the failure is recorded
    // here and the next line leaves before the flow is dereferenced.
    EXPECT_TRUE(parsed) << parsed.error.describe();
    if (!parsed) return r;
    std::ostringstream out;
    FlowRunOptions options;
    options.outDir = r.outDir;
    options.out = &out;
    r.outcome = runFlow(*parsed.flow, test::flowTestApp(), options);
    r.printed = out.str();
    return r;
}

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
    // The point depends on the app's layout and on the default screen: 270 is half of the 540
    // pixels that a screenshot is wide when the flow names no device.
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
        // Waiting for Menu first makes sure that the reason reported is the object's own state and
        // not a scene that has yet to load. The tap has no `within`, so an object that would
        // become tappable later, as Locked does, still fails.
        const Ran r = run(std::string("steps:\n  - expect_scene: Menu\n    within: 2\n  - tap: ") +
                          c.tap + "\n");
        EXPECT_EQ(r.outcome.exitCode, 1) << c.tap;
        EXPECT_TRUE(
            r.contains(std::string("expected: '") + c.tap + "' active and interactable, to tap"))
            << r.printed;
        EXPECT_TRUE(r.contains(std::string("found:    ") + c.found)) << r.printed;
    }
}

TEST(FlowRunner, ATapOrAnExpectationWaitsUpToItsLimit) {
    // Locked is not interactable when the menu appears and becomes so by itself a little later.
    // The third step from the top of the waiting part, the tap, therefore succeeds only because
    // 1.5 s lets it wait.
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

    // The same wait with 0.5 s runs out first, and the report gives the state of the object rather
    // than a bare timeout.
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
    // Tokyo is nine hours ahead of UTC, so a run that used the machine's zone would log 19:00 as
    // the local time instead of 10:00. The later boot lines are sought with `since: start`,
    // because the first expectation has already moved the default starting point and they may lie
    // before it.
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
    // Ties the number in the flow to its date: 1794650400 is 10:00 UTC on that day in seconds
    // since 1970.
    EXPECT_EQ(*FakeWallClock::parseUtc("2026-11-14 10:00"), 1794650400.0);
    ASSERT_NE(getenv("TZ"), nullptr);
    EXPECT_STREQ(getenv("TZ"), "Asia/Tokyo");
    // TZ belongs to the whole process, so it must not stay set for the tests that follow.
    unsetenv("TZ");
    EXPECT_TRUE(r.contains("device 720x1280, Spanish, locale es_ES, 2026-11-14 10:00 UTC"))
        << r.printed;

    const Ran noLocale =
        run("device: {locale: none}\nsteps:\n  - expect_log: \"boot: no locale\"\n    within: 1\n");
    EXPECT_EQ(noLocale.outcome.exitCode, 0) << noLocale.printed;
}

TEST(FlowRunner, TheAppReachesTheSandboxAdServerOverLoopback) {
    const Ran served = run(R"F(steps:
  - expect_log: {contains: "boot: config of", level: info}
    within: 5
  - expect_scene: Menu
    within: 1
)F");
    EXPECT_EQ(served.outcome.exitCode, 0) << served.printed;
    // The text stops before the port, which the test leaves open.
    EXPECT_TRUE(served.contains("ad server http://127.0.0.1:")) << served.printed;

    // Here the fault is the expected result: the app has to log the failed config as an error, so
    // the flow passes with code 0.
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

TEST(FlowRunner, StoredEntriesAreCheckedInMemoryOrInStorageAsTheFlowSays) {
    // Count changes taps in memory alone, and Save brings the 1 to storage. set_stored without a
    // flush then puts the text "many" in memory while storage keeps 1, which steps 7 and 8
    // confirm. Step 9 asks memory for 1 again and fails, which shows that the two places are
    // really read apart.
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

TEST(FlowRunner, AGivenPreferenceDatabaseIsReadAndOnlyItsCopyIsWritten) {
    const std::string dir = freshFolder("database");
    const std::string db = dir + "/given.sqlite";
    {
        // The store has a block of its own, so it is gone before the run opens the same file, and
        // the flush must have succeeded for the 5 to be found there.
        SqlitePreferenceStore store(db);
        store.setInt("baile", 5);
        ASSERT_TRUE(store.flush());
    }
    // The boot line mixes both sources: 5 comes from the database, and the path from `stored`,
    // which is laid over it.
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
    // The flow itself read taps back from storage, so its absence here means that the write went
    // elsewhere, not that it was lost.
    SqlitePreferenceStore given(db);
    EXPECT_FALSE(given.has("taps")) << "the flow's writes went to its copy";
    EXPECT_FALSE(given.has("borrarRuta"));
}

TEST(FlowRunner, LogExpectationsLookSinceThePreviousExpectationUnlessTold) {
    struct Case {
        const char* steps;
        int exitCode;
    };
    // An expectation moves the starting point, a tap does not. In the second row the first step
    // has used up the boot line, so the same search fails, while `since: start` in the first row
    // finds it again. In the fifth row the line logged by the tap is still in range, so
    // expect_no_log fails. In the last row expect_scene has moved past the boot lines, so their
    // absence holds.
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
        {"- expect_scene: Menu\n  within: 2\n- tap: Locked\n  within: 2\n- expect_no_log: "
         "\"boot:\"\n",
         0},
    };
    for (const Case& c : cases) {
        std::string steps = c.steps;
        std::string indented;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Two spaces go before each line, so a `within` written with two ends up with four and
            // stays in its step. The final line break adds nothing, as no character follows it.
            if (i == 0 || steps[i - 1] == '\n') indented += "  ";
            indented += steps[i];
        }
        const Ran r = run("steps:\n" + indented);
        EXPECT_EQ(r.outcome.exitCode, c.exitCode) << c.steps << r.printed;
    }
}

// Each gesture is followed by a log expectation, so the next one cannot be met by an older line.
// The numbers follow from the arguments: a swipe left by 200 from x 400 ends at 200, a radius of
// 100 puts the fingers 200 apart, and the spread without distances uses its default of 100 to 300.
TEST(FlowRunner, GesturesReachTheAppAsFingers) {
    // The delimiter F is needed because the YAML contains a bracket followed by a quote, which
    // would end a plain raw string.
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

TEST(FlowRunner, ObjectsSpritesFilesAndScreenshotsAreChecked) {
    // Panel and hello.txt are checked both before and after the taps on Toggle and Writer, so the
    // change has to come from the tap.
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
    // A PNG starts with an 8-byte signature, then the length and type of the first chunk at 4
    // bytes each, so the width is at offset 16, the height at 20, and 24 bytes are enough.
    char header[24] = {};
    png.read(header, sizeof header);
    // The first byte of the signature is not a letter, so the name is read from the second.
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // PNG stores numbers with the high byte first: 960 is 00 00 03 C0, or 3 * 256 + 192. The casts
    // matter where char is signed, since C0 would otherwise become negative and spoil the higher
    // bits.
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) |
               static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
    EXPECT_TRUE(fs::exists(r.outDir + "/data/notes/hello.txt"))
        << "the data folder is in the output folder";

    // The height is right and only the width is wrong, which must be enough to fail.
    const Ran wrongSize = run(
        "steps:\n  - expect_sprite_size: {object: Logo, width: 32, height: 32}\n    within: 2\n");
    EXPECT_EQ(wrongSize.outcome.exitCode, 1);
    EXPECT_TRUE(wrongSize.contains("found:    a sprite of 64x32")) << wrongSize.printed;
}

TEST(FlowRunner, WhatTheAppHandsToTheSystemIsChecked) {
    // The first step shows that no market address was opened before Share is tapped. The https
    // address is only copied, so it counts for the clipboard and not as opened. The activate step
    // switches Panel on without a button, and PanelText becomes active with it.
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
    // The same single step passes with the unchanged app, so the failure below comes from the
    // start scene.
    const Ran r = run("steps:\n  - back\n");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.printed;
    const FlowParseResult parsed = parseFlowText("steps: [back]\n", "t.yaml", ".");
    ASSERT_TRUE(parsed);
    FlowApp noScene = test::flowTestApp();
    noScene.startScene = "Nowhere";
    std::ostringstream out;
    FlowRunOptions options;
    options.outDir = freshFolder("no-start-scene");
    options.out = &out;
    const FlowOutcome outcome = runFlow(*parsed.flow, noScene, options);
    EXPECT_EQ(outcome.exitCode, 1);
    // Step 0 means that no step was reached, and the code is 1 because the flow itself was well
    // formed.
    EXPECT_EQ(outcome.failedStep, 0);
    EXPECT_NE(out.str().find("the app has no scene named \"Nowhere\""), std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace bc
