/*
 * Feeds YAML text to the flow parser and checks the two things it can return: a flow, made of a
 * world from the header and a list of steps, or an error with a line, a step and a message.
 * Accepted steps are compared through describe(), which makes one string cover the action, its
 * defaults and its time limit. Rejected texts are compared by position and by part of the message.
 * Nothing is run here; the file system matters just where a header names a file, and those tests
 * first create small fixtures.
 */
#include "hosts/flow/FlowParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bc {
namespace {

// The second argument is a label for error messages and no such file is read. The base folder is
// what relative paths in the header, such as camera_photo, are resolved against.
FlowParseResult parse(const std::string& text, const std::string& baseDir = ".") {
    return parseFlowText(text, "flows/t.yaml", baseDir);
}

// Sets nearly every header key at once and checks the value that each one leaves in the world,
// along with the defaults of a few that are left out.
TEST(FlowParser, ReadsTheDeviceAndWorldOfTheHeader) {
    const std::string dir = testing::TempDir() + "/flow-parser-header";
    std::filesystem::create_directories(dir + "/photos");
    // Four bytes of text are enough, because the parser accepts the photo without decoding it as a
    // picture.
    std::ofstream(dir + "/photos/face.jpg") << "jpeg";
    const FlowParseResult r = parse(R"(
name: A Spanish phone on the 14th of November
device:
  screen: 720x1280
  system_language: Spanish
  locale: {language: es, country: ES}
  graphics_memory_mb: 1024
  system_memory_mb: 3000
  processors: 4
  processor_mhz: 1500
  model: Pixel 7
date: "2026-11-14 10:00"
stored:
  baile: 3
  borrarRuta: /tmp/video.mp4
  numero: "7"
ad_server:
  misbehave:
    get_app_cliente: {fault: server_error, delay_ms: 50}
camera_photo: photos/face.jpg
steps:
  - back
)",
                                    dir);
    // The flow is read through r.flow from here on, so a failed parse has to end the test at this
    // point and show its error.
    ASSERT_TRUE(r) << r.error.describe();
    const FlowWorld& w = r.flow->world;
    EXPECT_EQ(r.flow->name, "A Spanish phone on the 14th of November");
    EXPECT_EQ(w.screenWidth, 720);
    EXPECT_EQ(w.screenHeight, 1280);
    EXPECT_EQ(w.language(), SystemLanguage::Spanish);
    // The locale was given as a mapping of language es and country ES, and the two are joined with
    // an underscore into the same form that a plain es_ES gives.
    EXPECT_EQ(w.locale, "es_ES");
    EXPECT_EQ(w.graphicsMemoryMB, 1024);
    EXPECT_EQ(w.systemMemoryMB, 3000);
    EXPECT_EQ(w.processors, 4);
    EXPECT_EQ(w.processorFrequencyMHz, 1500);
    EXPECT_EQ(w.model, "Pixel 7");
    EXPECT_EQ(w.dateTime, "2026-11-14 10:00");
    ASSERT_EQ(w.stored.size(), 3u);
    // describe() keeps the type visible: the number 3 prints bare while a text prints inside
    // quotes. That is how the quoted "7" below can be told from the number 7.
    EXPECT_EQ(w.stored.at("baile").describe(), "3");
    EXPECT_EQ(w.stored.at("borrarRuta").describe(), "\"/tmp/video.mp4\"");
    EXPECT_EQ(w.stored.at("numero").describe(), "\"7\"") << "a quoted number is a text";
    EXPECT_TRUE(w.adServer.address.empty()) << "the sandbox";
    EXPECT_EQ(w.timeZone, "UTC") << "unless told";
    // The mapping form carries a fault and a delay together under the request's name.
    EXPECT_EQ(w.adServer.misbehave.at("get_app_cliente").fault, "server_error");
    EXPECT_EQ(w.adServer.misbehave.at("get_app_cliente").delayMs, 50);
    // The relative path comes back absolute and normalised. The expected side is normalised too,
    // so a doubled slash or a dot in the temporary folder's path cannot make equal paths differ.
    EXPECT_EQ(w.cameraPhoto,
              std::filesystem::absolute(dir + "/photos/face.jpg").lexically_normal().string());
    // The header does not name a gallery photo, and an empty path stands for that.
    EXPECT_TRUE(w.galleryPhoto.empty());
}

// The language is derived from the locale, and an explicit system_language overrides it. For
// instance pt_BR alone gives Portuguese, while es together with de gives German and leaves the
// locale as es.
TEST(FlowParser, TheSystemLanguageFollowsTheLocaleUnlessGiven) {
    struct Case {
        const char* device;
        SystemLanguage language;
        const char* locale;
    };
    // An empty device falls back to en_US and English. The word none is different from leaving the
    // locale out: it gives an empty locale and an unknown language.
    const Case cases[] = {
        {"{}", SystemLanguage::English, "en_US"},
        {"{locale: pt_BR}", SystemLanguage::Portuguese, "pt_BR"},
        {"{locale: ca_ES, system_language: catalan}", SystemLanguage::Catalan, "ca_ES"},
        {"{locale: none}", SystemLanguage::Unknown, ""},
        {"{locale: es, system_language: de}", SystemLanguage::German, "es"},
    };
    for (const Case& c : cases) {
        // Each device is written in flow style so that it fits on the line of its key, and the
        // single back step is there because a flow without steps is rejected.
        const FlowParseResult r = parse(std::string("device: ") + c.device + "\nsteps: [back]\n");
        ASSERT_TRUE(r) << c.device << ": " << r.error.describe();
        EXPECT_EQ(r.flow->world.language(), c.language) << c.device;
        EXPECT_EQ(r.flow->world.locale, c.locale) << c.device;
    }
}

// Checks the step grammar by reading one step at a time and comparing its description. Both the
// short form, such as a bare object name, and the mapping form have to end in the same kind of
// step, and values left out show up in the text as their defaults.
TEST(FlowParser, ReadsEachStepInItsShortAndLongForms) {
    struct Case {
        const char* yaml;
        const char* described;
    };
    // Some descriptions show defaults that the YAML leaves out. A pinch goes from 300 to 100 px
    // and a spread starts at 100. A swipe to the left without a distance moves by (-300, 0), and
    // set_stored flushes unless told otherwise. A colour in hexadecimal is divided by 255, so the
    // final 80 in #FF000080 is 128/255, printed as 0.501961. A limit on expect_no_log reads "for 2
    // s", since the line has to stay away for the whole time.
    const Case cases[] = {
        {"tap: Start", "tap 'Start'"},
        {"tap: {object: Start}\n    within: 2", "tap 'Start' within 2 s"},
        {"tap_at: [10, 20.5]", "tap at (10, 20.5)"},
        {"drag: {from: [0, 0], to: Photo, hold: 0.5}",
         "drag from (0, 0) to 'Photo' after holding 0.5 s"},
        {"pinch: {at: Photo}", "pinch at 'Photo' from 300 to 100 px apart"},
        {"spread: {at: [5, 5], to: 400}", "spread at (5, 5) from 100 to 400 px apart"},
        {"rotate: {at: Photo, degrees: -30}", "rotate two fingers at 'Photo' by -30 degrees"},
        {"swipe: {from: [100, 50], direction: left}", "swipe from (100, 50) by (-300, 0)"},
        {"swipe: {from: Card, to: [0, 0], frames: 2}", "swipe from 'Card' to (0, 0)"},
        {"back:", "back (Escape)"},
        {"scroll: {object: List, amount: 3}", "scroll over 'List' by 3"},
        {"wait: 1.5", "wait 1.5 s"},
        {"wait: {frames: 3}", "wait 3 frames"},
        {"set_stored: {key: baile, value: 9, flush: false}", "set stored \"baile\" = 9"},
        {"set_stored: {key: ruta, value: \"0\"}", "set stored \"ruta\" = \"0\" and flush"},
        {"screenshot: shots/splash", "screenshot shots/splash.png"},
        {"expect_scene: 0_Splash\n    within: 3", "expect scene \"0_Splash\" within 3 s"},
        {"expect_active: Panel", "expect 'Panel' active"},
        {"expect_inactive: {object: Panel}", "expect 'Panel' inactive"},
        {"expect_text: {object: Dots, is: \"Loading.\"}",
         "expect the text of 'Dots' to be \"Loading.\""},
        {"expect_text: {object: Dots, is: \"\"}", "expect the text of 'Dots' to be \"\""},
        {"expect_text: {object: Dots, contains: Load}",
         "expect the text of 'Dots' to contain \"Load\""},
        {"expect_interactable: Start", "expect 'Start' interactable"},
        {"expect_not_interactable: Start", "expect 'Start' not interactable"},
        {"expect_stored: {key: baile, value: 3, in: storage}",
         "expect stored \"baile\" = 3 in storage"},
        {"expect_stored: {key: baile, value: \"3\", in: memory}",
         "expect stored \"baile\" = \"3\" in memory"},
        {"expect_stored: {key: baile, absent: true, in: memory}",
         "expect stored \"baile\" absent in memory"},
        {"expect_log: Cargando Banner",
         "expect a log line containing \"Cargando Banner\" since the previous expectation"},
        {"expect_log: {contains: aaa, since: start, level: error}",
         "expect a log line at error containing \"aaa\" since the start"},
        {"expect_no_log: Lanzando Inter\n    within: 2",
         "expect no log line containing \"Lanzando Inter\" since the previous expectation for 2 s"},
        {"expect_sprite_size: {object: Star1, width: 64, height: 32}",
         "expect the sprite of 'Star1' to be 64x32"},
        {"expect_sprite: {object: Logo, texture: logo_es}",
         "expect the sprite of 'Logo' to be of the texture \"logo_es\""},
        {"expect_sprite: {object: Logo, width: 9, height: 8, texture: a}",
         "expect the sprite of 'Logo' to be 9x8, of the texture \"a\""},
        {"activate: RateUs", "activate 'RateUs'"},
        {"expect_opened: market://", "expect an address opened containing \"market://\""},
        {"expect_not_opened: market://", "expect no address opened containing \"market://\""},
        {"expect_clipboard: https://x", "expect the clipboard to be \"https://x\""},
        {"expect_clipboard: {contains: play}", "expect the clipboard to contain \"play\""},
        {"expect_file: video.mp4", "expect the file \"video.mp4\" in the data folder"},
        {"expect_file: {path: a/b.png, exists: false}",
         "expect no file \"a/b.png\" in the data folder"},
        {"expect_no_file: {path: old.mp4, in: videos}",
         "expect no file \"old.mp4\" in the videos folder"},
        {"put_file: {path: old.mp4, in: videos, text: x}",
         "put the file \"old.mp4\" in the videos folder"},
        {"set_stored: {key: borrarRuta, value: {videos: old.mp4}}",
         "set stored \"borrarRuta\" = videos/old.mp4 and flush"},
        {"expect_sound: {object: splash, clip: menu, playing: true, loop: true, volume: 0.8}",
         "expect 'splash' playing the clip \"menu\", looping, at volume 0.8"},
        {"expect_sound: {clip: b1, playing: true, alone: true}",
         "expect a sound playing the clip \"b1\", and nothing else playing"},
        {"expect_sound: {object: b1, playing: false}", "expect 'b1' silent"},
        {"expect_color: {object: T, color: \"#FF000080\"}",
         "expect the colour of 'T' to be (1, 0, 0, 0.501961)"},
        {"expect_color: {object: T, alpha: 0}", "expect the colour of 'T' its alpha 0"},
        {"expect_enabled: {object: T, component: Text}", "expect the Text of 'T' enabled"},
        {"expect_disabled: {object: T, component: Button}", "expect the Button of 'T' disabled"},
        {"expect_count: {name: Star, is: 5}", "expect 5 active objects named 'Star'"},
        {"expect_count: {tag: Enemy, is: 0, include_inactive: true}",
         "expect 0 objects tagged \"Enemy\""},
    };
    for (const Case& c : cases) {
        // The text goes right after the list dash, so a case with a second line indents its within
        // by four spaces to line up with the action's key.
        const FlowParseResult r = parse(std::string("steps:\n  - ") + c.yaml + "\n");
        // Ends the whole test at the first rejected case, since there is no step to describe; the
        // message carries the YAML that caused it.
        ASSERT_TRUE(r) << c.yaml << ": " << r.error.describe();
        ASSERT_EQ(r.flow->steps.size(), 1u);
        EXPECT_EQ(r.flow->steps[0].describe(), c.described) << c.yaml;
        EXPECT_EQ(r.flow->steps[0].line, 2);
    }
}

// Covers the errors of the header, of the YAML itself and of single steps. What a user sees is one
// string built as label, line, step and message, for example "flows/t.yaml:3: step 2 (tapp):
// unknown action 'tapp'".
TEST(FlowParser, AMalformedFlowNamesTheFileTheLineAndTheStep) {
    struct Case {
        const char* yaml;
        int line;
        // Steps count from 1, and 0 marks an error that belongs to no step, such as one in the
        // header or in the YAML syntax.
        int step;
        const char* message;  // part of the description
    };
    const Case cases[] = {
        {"steps:\n  - tap: [Start\n", 3, 0, "not valid YAML"},
        {"name: nothing to do\n", 1, 0, "a flow needs 'steps'"},
        {"stepz: []\nsteps: [back]\n", 1, 0, "unknown key 'stepz' in the flow"},
        {"steps: []\n", 1, 0, "at least one step"},
        {"date: tomorrow\nsteps: [back]\n", 1, 0, "date must read like 2026-11-14 10:00"},
        {"device:\n  screen: big\nsteps: [back]\n", 2, 0, "screen must be WIDTHxHEIGHT"},
        {"device:\n  locale: Spanish\nsteps: [back]\n", 2, 0, "locale must read like es_ES"},
        {"device:\n  system_language: Klingon\nsteps: [back]\n", 2, 0,
         "no language called \"Klingon\""},
        {"device: {processors: -2}\nsteps: [back]\n", 1, 0, "processors must be at least 0"},
        {"camera_photo: nowhere.jpg\nsteps: [back]\n", 1, 0, "camera_photo: no file"},
        {"ad_server: ftp://ads\nsteps: [back]\n", 1, 0, "ad_server must be sandbox or an http://"},
        {"steps:\n  - back\n  - tapp: Start\n", 3, 2, "step 2 (tapp): unknown action 'tapp'"},
        {"steps:\n  - tap: Start\n    wait: 2\n", 3, 1,
         "step 1 (tap): a step holds one action; found 'tap' and 'wait'"},
        {"steps:\n  - back\n  - expect_scene: Menu\n    within: soon\n", 4, 2,
         "step 2 (expect_scene): 'within' must be a number of seconds, not \"soon\""},
        {"steps:\n  - wait: 1\n    within: 2\n", 3, 1, "'within' applies to expectations and taps"},
        {"steps:\n  - tap\n", 2, 1, "'tap' needs a value"},
        {"steps:\n  - back: now\n", 2, 1, "back takes no value"},
        {"steps:\n  - expect_stored: {key: baile, value: 3}\n", 2, 1, "needs 'in'"},
        {"steps:\n  - expect_stored: {key: baile, value: 3, in: disk}\n", 2, 1,
         "in must be memory"},
        {"steps:\n  - expect_text: {object: T, is: a, contains: b}\n", 2, 1,
         "either 'is' or 'contains'"},
        {"steps:\n  - screenshot: ../../etc/shot.png\n", 2, 1,
         "must be a relative path that stays inside"},
        {"steps:\n  - expect_file: /etc/passwd\n", 2, 1,
         "must be a relative path that stays inside"},
        {"steps:\n  - pinch: {at: [1, 1], from: 100, to: 200}\n", 2, 1,
         "'to' must be smaller than 'from'"},
        {"steps:\n  - drag: {from: [1, 1], to: [2, 2], frames: 0}\n", 2, 1,
         "frames must be at least 1"},
        {"steps:\n  - tap_at: [1]\n", 2, 1, "tap_at must be [x, y]"},
        {"steps:\n  - tap: {object: A, objekt: B}\n", 2, 1,
         "unknown key 'objekt' in tap (known: object)"},
        {"steps:\n  - expect_log: {contains: x, since: yesterday}\n", 2, 1,
         "since must be start or previous"},
        {"steps:\n  - set_stored: {key: a, value: [1, 2]}\n", 2, 1,
         "value must be a number or a text"},
        {"stored: {a: 1, a: 2}\nsteps: [back]\n", 1, 0, "the key 'a' appears twice"},
        {"steps:\n  - expect_sprite: {object: Logo, width: 3}\n", 2, 1,
         "both 'width' and 'height'"},
        {"steps:\n  - expect_sprite: {object: Logo}\n", 2, 1,
         "needs 'width' and 'height', or 'texture'"},
        // Bounds: a screen no phone has, a step longer than an hour.
        {"device:\n  screen: 16384x16384\nsteps: [back]\n", 2, 0,
         "screen must be at most 4096 pixels a side"},
        {"device:\n  screen: [540, 100000]\nsteps: [back]\n", 2, 0,
         "screen must be at most 4096 pixels a side"},
        {"steps:\n  - wait: {frames: 2000000000}\n", 2, 1, "frames must be at most 108000"},
        {"steps:\n  - swipe: {from: [1, 1], to: [2, 2], frames: 500000}\n", 2, 1,
         "frames must be at most 108000"},
        {"steps:\n  - wait: 4000\n", 2, 1, "wait must be at most 3600 s"},
        // Time zones and files.
        {"time_zone: Mars/Olympus\nsteps: [back]\n", 1, 0, "no time zone called"},
        {"time_zone: ../../../etc/passwd\nsteps: [back]\n", 1, 0, "no time zone called"},
        {"files:\n  - {path: ../x.mp4, text: a}\nsteps: [back]\n", 2, 0,
         "must be a relative path that stays inside"},
        {"files:\n  - {path: x.mp4, in: home, text: a}\nsteps: [back]\n", 2, 0,
         "the folder must be data or videos"},
        {"files:\n  - {path: x.mp4}\nsteps: [back]\n", 2, 0, "needs 'text' or 'from'"},
        {"files:\n  - {path: x.mp4, from: nowhere.mp4}\nsteps: [back]\n", 2, 0, "from: no file"},
        {"stored: {borrarRuta: {videos: /etc/passwd}}\nsteps: [back]\n", 1, 0,
         "must be a relative path that stays inside"},
        {"steps:\n  - put_file: {path: /tmp/x, text: a}\n", 2, 1,
         "must be a relative path that stays inside"},
        {"steps:\n  - put_file: {path: sub/, text: a}\n", 2, 1, "must name a file"},
        // The new expectations.
        {"steps:\n  - expect_sound: {object: b1, playing: false, loop: true}\n", 2, 1,
         "describe a sound that plays"},
        {"steps:\n  - expect_sound: {object: b1}\n", 2, 1, "needs 'playing'"},
        {"steps:\n  - expect_color: {object: T}\n", 2, 1, "needs 'color', 'alpha' or both"},
        {"steps:\n  - expect_color: {object: T, color: \"#12\"}\n", 2, 1,
         "color must be [r, g, b, a]"},
        {"steps:\n  - expect_color: {object: T, alpha: 2}\n", 2, 1, "alpha must be from 0 to 1"},
        {"steps:\n  - expect_enabled: {object: T}\n", 2, 1, "needs 'component'"},
        {"steps:\n  - expect_count: {name: A, tag: B, is: 1}\n", 2, 1,
         "either 'name' or 'tag'"},
    };
    for (const Case& c : cases) {
        const FlowParseResult r = parse(c.yaml);
        // A case that is wrongly accepted has no error to compare, so the test stops and prints
        // it.
        ASSERT_FALSE(r) << c.yaml;
        EXPECT_EQ(r.error.line, c.line) << c.yaml << " -> " << r.error.describe();
        EXPECT_EQ(r.error.step, c.step) << c.yaml << " -> " << r.error.describe();
        const std::string described = r.error.describe();
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a test for a prefix. It proves that the label and the line open the message instead of
        // appearing somewhere inside it.
        EXPECT_EQ(described.rfind("flows/t.yaml:" + std::to_string(c.line) + ": ", 0), 0u)
            << described;
        // The table holds just a part of each message, so the wording around that part may change
        // without touching the cases.
        EXPECT_NE(described.find(c.message), std::string::npos) << c.yaml << " -> " << described;
    }
}

// Reads the header keys that prepare files, together with a stored value that refers to one of
// them by folder and path instead of by a plain text.
TEST(FlowParser, ReadsTheTimeZoneTheFilesToPlaceAndPathsInsideTheRunsFolders) {
    const std::string dir = testing::TempDir() + "/flow-parser-files";
    std::filesystem::create_directories(dir + "/fixtures");
    // The fixture has to exist before parsing, because a from that names no file is an error of
    // the flow.
    std::ofstream(dir + "/fixtures/clip.mp4") << "mp4";
    const FlowParseResult r = parse(R"(
time_zone: Europe/Madrid
files:
  - {path: old.mp4, in: videos, from: fixtures/clip.mp4}
  - {path: notes/a.txt, text: "hello"}
stored:
  borrarRuta: {videos: old.mp4}
steps:
  - back
)",
                                    dir);
    ASSERT_TRUE(r) << r.error.describe();
    const FlowWorld& w = r.flow->world;
    EXPECT_EQ(w.timeZone, "Europe/Madrid");
    ASSERT_EQ(w.files.size(), 2u);
    // The entries keep the order of the list, and in: videos chooses the folder.
    EXPECT_EQ(w.files[0].folder, FlowFolder::Videos);
    EXPECT_EQ(w.files[0].path, "old.mp4");
    // Compares the files and not the strings, so the check holds however the parser writes the
    // path it resolved against the base folder.
    EXPECT_TRUE(std::filesystem::equivalent(w.files[0].source, dir + "/fixtures/clip.mp4"));
    // The second entry has no in, and the data folder is the default.
    EXPECT_EQ(w.files[1].folder, FlowFolder::Data);
    EXPECT_EQ(w.files[1].text, "hello");
    // A stored value written as {videos: old.mp4} remembers its folder. The absolute path is not
    // known at this point, so the folder and the relative path are kept apart.
    ASSERT_TRUE(w.stored.at("borrarRuta").folder);
    // The description has no quotes, unlike that of a plain text such as "/tmp/video.mp4" in the
    // header test, so a path inside a folder cannot be mistaken for one.
    EXPECT_EQ(w.stored.at("borrarRuta").describe(), "videos/old.mp4");
}

// Goes through parseFlowFile, which reads from disk, while the other tests here pass the text
// directly.
TEST(FlowParser, AFileThatCannotBeReadIsNamed) {
    const FlowParseResult r = parseFlowFile("/nonexistent/flow.yaml");
    ASSERT_FALSE(r);
    // The whole description is compared: with no text to point into, the message has neither a
    // line number nor a step.
    EXPECT_EQ(r.error.describe(), "/nonexistent/flow.yaml: cannot read the flow file");
}

}  // namespace
}  // namespace bc
