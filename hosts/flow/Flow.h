#pragma once
// A scripted flow as read from its YAML file: the device and world the run
// starts in, then the steps in order. Every step keeps the line it came from,
// so a failure can point at the file.

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "hosts/flow/FlowAds.h"
#include "platform/core/Log.h"
#include "platform/device/SystemLanguage.h"
#include "platform/math/Vector2.h"
#include "platform/render/Color.h"

namespace bc {

// The folders a flow places files in and looks for them: the app's data
// folder, and the folder its recordings go to (the videos folder).
enum class FlowFolder { Data, Videos };
const char* flowFolderName(FlowFolder folder);  // "data", "videos"

// A stored entry's value: a number, or a text (a quoted scalar in the file).
struct FlowValue {
    bool isText = false;
    int number = 0;
    std::string text;
    // Set: `text` is a path inside that folder, and the value is the text of its
    // absolute path in the run ({videos: old.mp4}); the folders live in the
    // output folder, so a flow cannot write the path itself.
    std::optional<FlowFolder> folder;
    std::string describe() const;  // 3, "text" in quotes, or videos/old.mp4
};

// A file the flow puts in place: a copy of a file beside the flow, or a text.
struct FlowFile {
    FlowFolder folder = FlowFolder::Data;
    std::string path;    // relative, inside the folder
    std::string source;  // absolute path of the file to copy; empty: `text` is the content
    std::string text;
};

// How the ad server is reached: the in-process sandbox (the default) or an address.
struct FlowAdServer {
    struct Misbehaviour {
        std::string fault = "none";  // none, server_error, garbage, drop, empty
        int delayMs = 0;
    };
    std::string address;                            // empty: the sandbox
    std::string dataDir;                            // empty: the sandbox's own data folder
    std::map<std::string, Misbehaviour> misbehave;  // by path ("get_app_cliente")
};

// The device and world of the run. Every field has the default a flow gets
// when its header says nothing.
struct FlowWorld {
    int screenWidth = 540;
    int screenHeight = 960;
    std::optional<SystemLanguage> systemLanguage;  // unset: the locale's language
    // POSIX locale name the device reports ("es_ES", "pt"); empty: the device
    // cannot tell its locale (every locale read fails).
    std::string locale = "en_US";
    int graphicsMemoryMB = 2048;
    int systemMemoryMB = 4096;
    int processors = 8;
    int processorFrequencyMHz = 2000;
    std::string model = "Flow phone";
    std::string dateTime = "2026-06-15 12:00";  // the device's local date-time
    // The device's time zone: "UTC" or a zone of the system's database
    // ("Europe/Madrid"); the run's process takes it as TZ.
    std::string timeZone = "UTC";
    // Entries present in storage before the run, as an earlier launch left them.
    std::map<std::string, FlowValue> stored;
    // A SQLite preference database to start from (absolute path); the run uses a copy.
    std::string preferenceDatabase;
    FlowAdServer adServer;
    // Photo files the device's camera and gallery hand over (absolute paths;
    // empty: none). Read by the photo import when it runs under a flow.
    std::string cameraPhoto;
    std::string galleryPhoto;
    // [face services] false: the device has no camera ("camera: none").
    bool cameraPresent = true;
    // Files in the data or videos folder before the launch.
    std::vector<FlowFile> files;
    // How the sandbox ad networks behave (FlowAds.h).
    FlowAdNetworks adNetworks;

    SystemLanguage language() const;  // the system language in force
};

// A point on the screen: fixed pixels (origin bottom-left, as the engine's
// screen) or the centre of a named object when the step runs.
struct FlowPoint {
    std::string object;  // not empty: the object's centre
    Vector2 pixels;
    std::string describe() const;
};

// ---- actions ------------------------------------------------------------------
struct TapObject {
    std::string object;
};
struct TapAt {
    FlowPoint at;
};
struct Drag {
    FlowPoint from, to;
    int frames = 10;         // frames of movement
    double holdSeconds = 0;  // held still before moving
};
struct Pinch {  // two fingers, their distance going from `from` to `to` (pinch and spread)
    FlowPoint at;
    float from = 300, to = 100;
    int frames = 10;
    bool spread = false;
};
struct Rotate {  // two fingers on a circle around `at`, turning by `degrees` (counter-clockwise)
    FlowPoint at;
    float radius = 150;
    float degrees = 45;
    int frames = 10;
};
struct Swipe {
    FlowPoint from, to;
    std::optional<Vector2> by;  // set: the end is `from` moved by this, and `to` is unused
    int frames = 3;
};
struct Back {};
// ---- restart: the app is closed and launched again, with what storage holds ----
struct Restart {};
struct Scroll {
    std::string object;
    float amount = -1;  // up positive
};
struct Wait {
    double seconds = 0;
    int frames = 0;  // used when seconds is 0
};
struct SetStored {
    std::string key;
    FlowValue value;
    bool flush = true;
};
// Shows an object as app code would: it stands in for a screen that shows a
// panel before that screen is built (the result screen's rate-us dialog).
struct Activate {
    std::string object;
};
struct Screenshot {
    std::string file;  // relative to the output folder
};
struct PutFile {  // a file put in place while the app runs
    FlowFile file;
};

// ---- expectations -------------------------------------------------------------
struct ExpectScene {
    std::string name;
};
struct ExpectActive {
    std::string object;
    bool active = true;
};
struct ExpectText {
    std::string object;
    std::string text;
    bool contains = false;  // false: the whole content
};
struct ExpectInteractable {
    std::string object;
    bool interactable = true;
};
struct ExpectStored {
    std::string key;
    std::optional<FlowValue> value;  // unset: the entry is absent
    bool flushed = false;            // true: in storage; false: in memory
};
struct ExpectLog {
    std::string contains;
    bool present = true;      // false: no line may contain it
    bool sinceStart = false;  // false: since the previous expectation
    std::optional<LogLevel> level;
};
struct ExpectSprite {  // its image's (or sprite renderer's) sprite
    std::string object;
    std::optional<int> width, height;  // pixels of the sprite's rectangle
    std::string texture;               // not empty: the name of the sprite's texture
};
struct ExpectOpened {  // an address opened with the system (a store page, a link)
    std::string contains;
    bool opened = true;  // false: none was
};
struct ExpectClipboard {
    std::string text;
    bool contains = false;  // false: the whole clipboard text
};
struct ExpectFile {
    std::string path;  // relative to the folder
    bool exists = true;
    FlowFolder folder = FlowFolder::Data;
};
// The audio sources on an object (or every live one): with `playing`, one of
// them (of that clip) plays, looping and at the level said when they are
// given; without, none of them (of that clip) plays.
struct ExpectSound {
    std::string object;  // empty: every audio source
    std::string clip;    // not empty: only sources of the clip of that name
    bool playing = true;
    std::optional<bool> loop;
    std::optional<float> volume;
    bool alone = false;  // and no other source anywhere plays
};
// The colour of an object's image, text or sprite renderer, each channel
// from 0 to 1 and within `tolerance`.
struct ExpectColor {
    std::string object;
    std::optional<Color> color;  // all four channels
    std::optional<float> alpha;  // the alpha alone
    float tolerance = 0.02f;
};
struct ExpectEnabled {  // a component of the object, by its class name ("Text", "Button")
    std::string object;
    std::string component;
    bool enabled = true;
};
struct ExpectCount {  // how many objects bear a name or a tag
    std::string name, tag;  // one of the two
    int count = 0;
    bool includeInactive = false;  // false: only objects active in the hierarchy
};

// ---- house ads (flows 60-69) ---------------------------------------------------
// An ad request as a screen's button makes it, through the mediation controller
// (the screens' rewarded and more-apps buttons are not built yet), or straight
// to the house network as its waterfall turn does (`network: Nuestra`).
struct RequestAd {
    enum class Kind { Banner, Interstitial, Rewarded, PreloadRewarded, Page, PolicyPage };
    Kind kind = Kind::Interstitial;
    int placement = 0;
    std::string url;  // for Page: the page the house network shows (mostrarURL)
    bool houseNetwork = false;
};
// The newest web view still alive (on the fake web views of the flow host).
struct ExpectWebView {
    std::string loaded;  // not empty: its last address contains this
    std::optional<bool> visible;
    std::optional<int> top;   // its top margin in pixels
    std::optional<int> live;  // so many views are alive
};

using FlowAction =
    std::variant<TapObject, TapAt, Drag, Pinch, Rotate, Swipe, Back, Scroll, Wait, SetStored,
                 Activate, Screenshot, PutFile, ExpectScene, ExpectActive, ExpectText,
                 ExpectInteractable, ExpectStored, ExpectLog, ExpectSprite, ExpectOpened,
                 ExpectClipboard, ExpectFile, ExpectSound, ExpectColor, ExpectEnabled, ExpectCount,
                 ExpectAd, CloseAd, Restart, RequestAd, ExpectWebView>;

struct FlowStep {
    int number = 0;       // 1-based
    int line = 0;         // 1-based line in the file
    std::string keyword;  // as written: "tap", "expect_text" ...
    FlowAction action;
    // Expectations (and taps) may wait this long, in simulated seconds, for
    // their condition; a negative expectation must hold for all of it.
    double within = 0;

    bool isExpectation() const;
    std::string describe() const;  // one line, for the run's output
};

struct Flow {
    std::string file;  // as given on the command line
    std::string name;  // the flow's own title; empty: none
    FlowWorld world;
    std::vector<FlowStep> steps;
};

}  // namespace bc
