/*
 * Plays a parsed flow against a simulated app: it makes the world, carries out the steps in order,
 * prints a line for each and stops at the first failure. Actions queue input or change the app
 * through the host, then run simulated frames until the effect has happened; expectations test a
 * condition frame by frame until it is met or its time is up. All time here is the host's
 * simulated clock, not the wall clock. A mark in the log, shared by the log expectations, makes
 * each look only at newer lines. The log is written out after the steps, whether they passed or
 * failed.
 */
#include "hosts/flow/FlowRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "hosts/flow/HouseAdsSteps.h"
#include "hosts/flow/OutputFile.h"
#include "platform/audio/AudioSource.h"
#include "platform/image/ImageCodec.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedClicks.h"
#include "platform/ui/Text.h"
#include "platform/webview/FakeWebView.h"

namespace bc {

namespace fs = std::filesystem;

namespace {

// Turns a time in a flow into a count of input frames: a hold of 0.5 s becomes 15 frames.
constexpr double kFrameStep = 1.0 / 30.0;
// No step of a flow runs longer than this much simulated time.
constexpr double kMaxStepSeconds = 3600;

// Double quotes mark a value found or wanted, such as a text or a scene; obj() puts single quotes
// round object names. Messages rely on the difference to stay readable.
std::string q(const std::string& s) {
    return "\"" + s + "\"";
}
std::string obj(const std::string& s) {
    return "'" + s + "'";
}
std::string seconds(double s) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << s << " s";
    return o.str();
}
// Rounds for printing only. The input itself is sent with the unrounded point, so (270.4, 479.6)
// is shown as (270, 480) but not moved there.
std::string pixels(Vector2 p) {
    std::ostringstream o;
    o << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
    return o.str();
}
// The tag ends in a space, so callers join it directly to the line's text. The same tags are used
// in the failure tail, in log expectations and in log.txt.
const char* levelTag(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

// What a step came to.
struct Result {
    bool ok = true;
    std::string expected;  // on failure
    std::string found;     // on failure
    std::string note;      // on success: a detail worth printing ("at (270, 480)")

    static Result pass(std::string note = {}) { return {true, {}, {}, std::move(note)}; }
    // `expected` completes "expected ..." and `found` completes "found ...", so both are phrases
    // without a capital or a full stop. run() prints them on separate lines and also joins them
    // into the outcome's message.
    static Result fail(std::string expected, std::string found) {
        return {false, std::move(expected), std::move(found), {}};
    }
};

// An expectation's condition at one moment.
struct Check {
    bool held = false;
    std::string found;
    // A log expectation that held on a line: the next one looks after it.
    std::optional<std::size_t> matchedLine = std::nullopt;
};

// One run of one flow. The flow, host, options and stream are held by reference and must outlive
// it. The log mark starts at zero, so the first log expectation also sees what the app logged
// while starting.
class FlowRun {
  public:
    FlowRun(const Flow& flow, FlowHost& host, const FlowRunOptions& options, std::ostream& out)
        : flow_(flow), host_(host), options_(options), out_(out) {}

    FlowOutcome run() {
        for (const FlowStep& step : flow_.steps) {
            // Flushed before the step runs, so a step that takes long or brings the process down
            // is already named in the output.
            out_ << "  " << step.number << ". " << step.describe() << " ... " << std::flush;
            // The first failing step ends the run: later steps usually depend on the state it
            // should have reached, so they are not tried.
            const Result r = runContained(step);
            if (r.ok) {
                // The next step sees any scene this one loaded started and drawn.
                host_.settle();
                out_ << "ok" << (r.note.empty() ? "" : ", " + r.note) << " ("
                     << seconds(host_.now()) << ")\n";
                continue;
            }
            out_ << "FAILED (" << seconds(host_.now()) << ")\n";
            out_ << "     expected: " << r.expected << "\n";
            out_ << "     found:    " << r.found << "\n";
            printLogTail();
            FlowOutcome outcome;
            outcome.exitCode = 1;
            outcome.failedStep = step.number;
            outcome.message = flow_.file + ":" + std::to_string(step.line) + ": step " +
                              std::to_string(step.number) + " (" + step.keyword + "): expected " +
                              r.expected + ", found " + r.found;
            return outcome;
        }
        return {};
    }

  private:
    // The engine, input and log are asked of the host at each use and not kept in members, so no
    // step works with one fetched before a restart step.
    Engine& engine() { return host_.engine(); }
    ScriptedInput& input() { return host_.input(); }
    Log& log() { return host_.host().log(); }

    void printLogTail() {
        const std::vector<LogLine> lines = log().lines();
        // Limiting the count to the size of the log keeps the subtraction in the loop below from
        // wrapping round. With 3 lines and a tail of 20, n is 3 and the loop starts at 0.
        const std::size_t n =
            std::min<std::size_t>(lines.size(), static_cast<std::size_t>(options_.logTail));
        out_ << "     last log lines:\n";
        if (n == 0) out_ << "       (the log is empty)\n";
        for (std::size_t i = lines.size() - n; i < lines.size(); ++i)
            out_ << "       " << levelTag(lines[i].level) << lines[i].text << "\n";
    }

    // ---- frames -------------------------------------------------------------------
    // One frame as a waiting step sees it: a scene loaded at its end has also
    // had its first frame (see FlowHost::settle), so nothing acts on a scene
    // whose objects have not started.
    void advance() {
        host_.frame();
        host_.settle();
    }
    void runFor(double s) {
        // The small allowance absorbs rounding in the summed frame times. Without it, a wait of 1
        // s could find the clock a hair short of its end after the last due frame and run one
        // more.
        const double end = host_.now() + std::min(s, kMaxStepSeconds) - 1e-9;
        while (host_.now() < end) advance();
    }
    // Runs frames until every queued input event has been delivered; the frame
    // of the last one has then run whole (its clicks, its scene load).
    void deliverInput() {
        // The time limit keeps a queue that never empties from hanging the run. These are plain
        // frames without settling; run() settles once after the step has passed.
        const double end = host_.now() + kMaxStepSeconds;
        while (!input().idle() && host_.now() < end) host_.frame();
    }

    // ---- objects -----------------------------------------------------------------
    // The active object of that name, else any live one (an inactive one).
    GameObject* anyNamed(const std::string& name) {
        // The engine's own lookup comes first, so an active object wins when an inactive one has
        // the same name. The scan skips objects being destroyed, since they are about to vanish
        // and would give a misleading answer.
        if (GameObject* o = engine().find(name)) return o;
        for (GameObject* o : engine().allObjects()) {
            if (o->name() == name && !o->destroying()) return o;
        }
        return nullptr;
    }
    std::string missing(const std::string& name) { return "no object named " + obj(name); }
    std::string describeObject(const std::string& name) {
        // When no such object exists, the message says so, which tells a misspelt name from an
        // object that merely lacks what was looked for.
        return anyNamed(name) ? obj(name) : "any object (there is " + missing(name) + ")";
    }
    // A clip is named as given or by the file it came from: "menu" is
    // ".../music/menu.ogg" as well, wherever the assets are.
    static bool clipIs(const std::string& name, const std::string& wanted) {
        return name == wanted || fs::path(name).filename() == wanted ||
               fs::path(name).stem() == wanted;
    }
    static std::string clipNote(const std::string& clip) {
        return clip.empty() ? "" : " of the clip " + q(clip);
    }

    // The screen point a step aims at; empty with `why` when it has none.
    std::optional<Vector2> resolve(const FlowPoint& p, std::string& why) {
        // A point without an object name is already in screen pixels and is used as given, without
        // checking that it lies on the screen.
        if (p.object.empty()) return p.pixels;
        // Only an active object can be aimed at. The wider search in anyNamed() serves the message
        // alone, to tell an inactive object from one that does not exist.
        GameObject* o = engine().find(p.object);
        if (!o) {
            why = anyNamed(p.object) ? obj(p.object) + " is inactive" : missing(p.object);
            return std::nullopt;
        }
        if (RectTransform* r = o->getComponent<RectTransform>(); r && r->canvas()) {
            const RectTransform::Corners c = r->getScreenCorners();
            // The mean of the four corners is the middle of the rectangle even when it is rotated
            // or scaled. Corners at x 100, 100, 300 and 300 give 200.
            return Vector2((c[0].x + c[1].x + c[2].x + c[3].x) / 4,
                           (c[0].y + c[1].y + c[2].y + c[3].y) / 4);
        }
        // Reached by objects without a RectTransform and by those whose RectTransform has no
        // canvas. They are placed by projecting their position through the main camera.
        if (Camera* cam = Camera::main()) {
            const Vector3 s = cam->worldToScreenPoint(o->transform().position());
            return Vector2(s.x, s.y);
        }
        why = obj(p.object) + " is neither on a canvas nor seen by the main camera";
        return std::nullopt;
    }

    // ---- steps ---------------------------------------------------------------------
    // A step that throws (a picture too large to make, a failing library) fails
    // like any other, with what it threw; the run never aborts.
    Result runContained(const FlowStep& step) {
        // Wraps expectations as well as actions, since both go through runStep(). Only exceptions
        // derived from std::exception are turned into a failed step.
        try {
            return runStep(step);
        } catch (const std::exception& e) {
            return Result::fail("the step to run", std::string("it failed: ") + e.what());
        }
    }
    Result runStep(const FlowStep& step) {
        if (step.isExpectation()) return expect(step);
        // The variant's current type picks the act() overload. The step goes along for what is not
        // in the action itself, such as the `within` that a tap on an object uses.
        return std::visit([&](const auto& a) { return act(a, step); }, step.action);
    }

    Result act(const TapObject& a, const FlowStep& step) {
        const double end = host_.now() + std::min(step.within, kMaxStepSeconds);
        for (;;) {
            // The attempt comes before the time check, so a `within` of 0 still gives one try. A
            // button that appears after half a second is tapped in the first frame that allows it,
            // and on failure the reason is that of the last attempt.
            ClickAttempt attempt = clickObject(engine(), input(), a.object);
            if (attempt) {
                // A successful attempt has only queued the input. Frames must run before the step
                // ends, or the next step would look at the app before the click had reached it.
                deliverInput();
                return Result::pass("at " + pixels(attempt.position));
            }
            if (host_.now() >= end - 1e-9)
                return Result::fail(obj(a.object) + " active and interactable, to tap",
                                    attempt.reason);
            advance();
        }
    }
    Result act(const TapAt& a, const FlowStep&) {
        std::string why;
        std::optional<Vector2> p = resolve(a.at, why);
        if (!p) return Result::fail("a point to tap", why);
        input().tap(0, *p);
        deliverInput();
        return Result::pass(a.at.object.empty() ? std::string() : "at " + pixels(*p));
    }
    Result act(const Drag& a, const FlowStep&) {
        std::string why;
        std::optional<Vector2> from = resolve(a.from, why),
                               to = from ? resolve(a.to, why) : std::nullopt;
        if (!from || !to) return Result::fail("both ends of the drag", why);
        ScriptedInput& in = input();
        in.touchDown(0, *from);
        const int hold = static_cast<int>(std::lround(a.holdSeconds / kFrameStep));
        // The finger stays where it went down for these frames before the first move, for app code
        // that tells a long press from a quick drag.
        for (int i = 0; i < hold; ++i) in.nextFrame();
        // Moves are evenly spaced and end exactly on the target. From x 100 to 200 in 4 frames
        // gives 125, 150, 175 and 200; the release comes one frame later at the same point, so the
        // last move is seen before the finger lifts.
        for (int i = 1; i <= a.frames; ++i)
            in.nextFrame().touchMove(
                0, Vector2::lerp(*from, *to, static_cast<float>(i) / static_cast<float>(a.frames)));
        in.nextFrame().touchUp(0, *to);
        deliverInput();
        return Result::pass("from " + pixels(*from) + " to " + pixels(*to));
    }
    // Two fingers placed by `place(t)` for t from 0 to 1: down, moved, up.
    template <class Place>
    void twoFingers(int frames, Place place) {
        ScriptedInput& in = input();
        auto [a0, b0] = place(0.0f);
        in.touchDown(0, a0).touchDown(1, b0);
        for (int i = 1; i <= frames; ++i) {
            auto [a, b] = place(static_cast<float>(i) / static_cast<float>(frames));
            in.nextFrame().touchMove(0, a).touchMove(1, b);
        }
        auto [a1, b1] = place(1.0f);
        in.nextFrame().touchUp(0, a1).touchUp(1, b1);
        deliverInput();
    }
    Result act(const Pinch& a, const FlowStep&) {
        std::string why;
        std::optional<Vector2> c = resolve(a.at, why);
        if (!c) return Result::fail("a point for the gesture", why);
        twoFingers(a.frames, [&](float t) {
            // `from` and `to` are distances between the fingers, so each is half of it away from
            // the centre. From 200 to 400, halfway through, half is 150 and the fingers are 300
            // apart on a horizontal line.
            const float half = (a.from + (a.to - a.from) * t) / 2;
            return std::pair{Vector2(c->x - half, c->y), Vector2(c->x + half, c->y)};
        });
        return Result::pass("at " + pixels(*c));
    }
    Result act(const Rotate& a, const FlowStep&) {
        std::string why;
        std::optional<Vector2> c = resolve(a.at, why);
        if (!c) return Result::fail("a point for the gesture", why);
        twoFingers(a.frames, [&](float t) {
            const float angle = a.degrees * t * kDeg2Rad;
            // The fingers sit at opposite ends of a diameter, so their middle stays on the centre
            // and their distance stays twice the radius. With radius 100 and 90 degrees, finger 0
            // goes from (100, 0) to (0, 100) relative to the centre.
            const Vector2 arm(std::cos(angle) * a.radius, std::sin(angle) * a.radius);
            return std::pair{*c + arm, *c - arm};
        });
        return Result::pass("at " + pixels(*c));
    }
    Result act(const Swipe& a, const FlowStep&) {
        std::string why;
        std::optional<Vector2> from = resolve(a.from, why);
        // A given offset takes precedence over `to` and is added to the resolved start, so a swipe
        // can begin at an object and go a fixed way from it. A start at (200, 500) with an offset
        // of (-150, 0) ends at (50, 500).
        std::optional<Vector2> to = !from  ? std::nullopt
                                    : a.by ? std::optional(*from + *a.by)
                                           : resolve(a.to, why);
        if (!from || !to) return Result::fail("both ends of the swipe", why);
        input().drag(0, *from, *to, a.frames);
        deliverInput();
        return Result::pass("from " + pixels(*from) + " to " + pixels(*to));
    }
    // ---- restart ----
    Result act(const Restart&, const FlowStep&) {
        if (const std::string error = host_.restart(); !error.empty())
            return Result::fail("the app launched again", error);
        return Result::pass();
    }
    Result act(const Back&, const FlowStep&) {
        input().pressKey(Key::Escape);
        deliverInput();
        return Result::pass();
    }
    Result act(const Scroll& a, const FlowStep&) {
        std::string why;
        std::optional<Vector2> at = resolve(FlowPoint{a.object, {}}, why);
        if (!at) return Result::fail("an object to scroll over", why);
        // The pointer is moved over the object before the wheel turns, both at the same point.
        input().mouseMove(*at).scroll(*at, a.amount);
        deliverInput();
        return Result::pass("at " + pixels(*at));
    }
    Result act(const Wait& a, const FlowStep&) {
        // A frame count wins over seconds. It uses plain frames, so a scene loaded during the wait
        // does not add settling to the count; run() settles afterwards. A wait in seconds settles
        // after each frame.
        if (a.frames > 0) {
            const int frames = std::min(a.frames, static_cast<int>(kMaxStepSeconds / kFrameStep));
            for (int i = 0; i < frames; ++i) host_.frame();
        } else {
            runFor(a.seconds);
        }
        return Result::pass();
    }
    Result act(const SetStored& a, const FlowStep&) {
        PreferenceStore& prefs = host_.host().prefs();
        // The host resolves the value here just as it does for the stored-value expectation, so
        // the same value written in both steps compares equal.
        const FlowValue value = host_.resolve(a.value);
        if (value.isText)
            prefs.setString(a.key, value.text);
        else
            prefs.setInt(a.key, value.number);
        // Flushing happens only on request. Without it the step passes once the value is set in
        // the store, and an expectation on the flushed value may not see it yet.
        if (a.flush && !prefs.flush())
            return Result::fail("the store to flush", "the flush failed (see the log)");
        return Result::pass();
    }
    // ---- house ads (flows 60-69)
    Result act(const RequestAd& a, const FlowStep&) {
        std::string why;
        if (!requestHouseAd(a, why)) return Result::fail("an ad request to make", why);
        // One frame lets the app take up the request before the next step looks.
        host_.frame();
        return Result::pass();
    }
    Result act(const Activate& a, const FlowStep&) {
        // The wider search is needed because the usual target is inactive, and the engine's lookup
        // does not return those.
        GameObject* o = anyNamed(a.object);
        if (!o) return Result::fail("an object to activate", missing(a.object));
        o->setActive(true);
        // Its components start in the next frame, as for anything shown by app code.
        host_.frame();
        // Setting the object's own flag is not enough when a parent is inactive. The step then
        // fails here, which names the cause sooner than a later tap that finds nothing.
        if (!o->activeInHierarchy())
            return Result::fail(obj(a.object) + " active", "a parent of it is inactive");
        return Result::pass();
    }
    Result act(const Screenshot& a, const FlowStep&) {
        // Before the first frame nothing has been drawn: the start scene runs
        // its first frame, and the scene it hands over to (the splash) is
        // started and drawn, as a person would first see it.
        if (engine().time().frameCount() == 0) advance();
        std::shared_ptr<Texture> picture = host_.screen().captureTexture();
        // A missing picture and one that encodes to nothing both end as empty data, so one test
        // below covers both and no empty file is written.
        std::vector<std::uint8_t> png = picture ? encodePng(*picture) : std::vector<std::uint8_t>{};
        const std::string path = (fs::path(options_.outDir) / a.file).string();
        if (png.empty()) return Result::fail("a screenshot written to " + path, "no picture to write");
        const std::string error = writeOutputFile(options_.outDir, a.file, png);
        if (!error.empty()) return Result::fail("a screenshot written to " + path, error);
        return Result::pass("written to " + path);
    }
    Result act(const PutFile& a, const FlowStep&) {
        const std::string error = host_.putFile(a.file);
        if (!error.empty()) return Result::fail("the file put in place", error);
        return Result::pass();
    }
    Result act(const CloseAd& a, const FlowStep&) {
        const std::string why = closeAd(host_, a);
        return why.empty() ? Result::pass() : Result::fail("a full-screen ad to close", why);
    }
    // Lets std::visit compile for every alternative of the variant; the overloads above win for
    // their own types. A new action needs its own overload, since without one it still compiles,
    // lands here and passes without doing anything.
    template <class Expectation>
    Result act(const Expectation&, const FlowStep&) {
        return Result::pass();  // expectations go through expect()
    }

    // ---- expectations ------------------------------------------------------------
    Result expect(const FlowStep& step) {
        const bool negativeLog = std::holds_alternative<ExpectLog>(step.action) &&
                                 !std::get<ExpectLog>(step.action).present;
        const double end = host_.now() + std::min(step.within, kMaxStepSeconds) - 1e-9;
        Check c;
        for (;;) {
            c = std::visit([&](const auto& a) { return check(a); }, step.action);
            // A negative expectation must hold over the whole time; the others
            // may wait for their condition.
            const bool done = negativeLog ? !c.held : c.held;
            if (done || host_.now() >= end) break;
            advance();
        }
        if (!c.held) return Result::fail(expected(step), c.found);
        // The next log expectation looks at what came after this one: after
        // the line it matched, or after everything logged so far. Other
        // expectations leave the mark, so the lines a tap logged stay in view
        // of a log expectation after an expect_scene.
        if (std::holds_alternative<ExpectLog>(step.action))
            logMark_ = c.matchedLine ? *c.matchedLine + 1 : log().size();
        return Result::pass();
    }
    std::string expected(const FlowStep& step) {
        std::string s = step.describe();
        // Drops the leading "expect ", 7 characters, so that the message does not read "expected
        // expect ...".
        if (s.rfind("expect ", 0) == 0) s = s.substr(7);
        return s;
    }

    Check check(const ExpectScene& a) {
        const std::string& scene = engine().activeSceneName();
        return {scene == a.name, "the scene " + q(scene)};
    }
    Check check(const ExpectActive& a) {
        GameObject* o = anyNamed(a.object);
        // A missing object satisfies neither wish: expecting it to be inactive also fails, so a
        // misspelt name cannot pass unnoticed.
        if (!o) return {false, missing(a.object)};
        const bool active = o->activeInHierarchy();
        return {active == a.active, obj(a.object) + (active ? " is active" : " is inactive")};
    }
    Check check(const ExpectText& a) {
        GameObject* o = anyNamed(a.object);
        if (!o) return {false, missing(a.object)};
        const Text* t = o->getComponent<Text>();
        // The object's own text comes first, then one found among its children, so a flow can name
        // a button and check its label.
        if (!t) t = o->getComponentInChildren<Text>(true);
        if (!t) return {false, obj(a.object) + " has no text"};
        const bool held =
            a.contains ? t->text.find(a.text) != std::string::npos : t->text == a.text;
        return {held, q(t->text)};
    }
    Check check(const ExpectInteractable& a) {
        GameObject* o = anyNamed(a.object);
        if (!o) return {false, missing(a.object)};
        const Button* b = o->getComponent<Button>();
        if (!b) return {false, obj(a.object) + " has no button"};
        const bool on = b->interactable();
        return {on == a.interactable,
                obj(a.object) + (on ? " is interactable" : " is not interactable")};
    }
    Check check(const ExpectStored& a) {
        std::optional<FlowValue> v =
            a.flushed ? host_.storedValue(a.key) : host_.memoryValue(a.key);
        const std::string found =
            v ? (v->isText ? "the text " : "the number ") + v->describe() : "no entry";
        // Handles the cases where either side is absent. Expecting no entry holds only when there
        // is none; expecting a value with no entry fails, and so does expecting none where one
        // exists.
        if (!a.value || !v) return {!a.value && !v, found};
        const FlowValue want = host_.resolve(*a.value);
        // The kinds must agree before the contents count: the text "5" does not match the number
        // 5.
        const bool same = v->isText == want.isText &&
                          (v->isText ? v->text == want.text : v->number == want.number);
        return {same, found};
    }
    Check check(const ExpectLog& a) {
        const std::vector<LogLine> lines = log().lines();
        // The mark is limited to the current number of lines, so a log shorter than the mark gives
        // an empty range, and the count of lines in the message below cannot wrap round.
        const std::size_t from = a.sinceStart ? 0 : std::min(logMark_, lines.size());
        for (std::size_t i = from; i < lines.size(); ++i) {
            // The level must be exactly the one asked for; a search for warnings does not accept
            // errors.
            if (a.level && lines[i].level != *a.level) continue;
            if (lines[i].text.find(a.contains) == std::string::npos) continue;
            // The first matching line decides. It satisfies a positive expectation and breaks a
            // negative one, and in both cases its text is what gets reported.
            return {a.present, "the line " + std::string(levelTag(lines[i].level)) + lines[i].text,
                    i};
        }
        const std::size_t n = lines.size() - from;
        return {!a.present, "no such line among the " + std::to_string(n) + " lines " +
                                (a.sinceStart ? "of the log" : "since the previous expectation")};
    }
    Check check(const ExpectSprite& a) {
        GameObject* o = anyNamed(a.object);
        if (!o) return {false, missing(a.object)};
        std::shared_ptr<Sprite> sprite;
        if (const Image* image = o->getComponent<Image>())
            sprite = image->sprite;
        else if (const SpriteRenderer* r = o->getComponent<SpriteRenderer>())
            sprite = r->sprite;
        else
            return {false, obj(a.object) + " has no image or sprite renderer"};
        if (!sprite) return {false, obj(a.object) + " shows no sprite"};
        const int w = static_cast<int>(std::lround(sprite->rect().width));
        const int h = static_cast<int>(std::lround(sprite->rect().height));
        const std::string texture = sprite->texture() ? sprite->texture()->name : std::string();
        // The height is read whenever a width is given, so the two must be set together. An
        // omitted size or texture is not checked.
        const bool held = (!a.width || (w == *a.width && h == *a.height)) &&
                          (a.texture.empty() || texture == a.texture);
        return {held, "a sprite of " + std::to_string(w) + "x" + std::to_string(h) +
                          " of the texture " + q(texture)};
    }
    Check check(const ExpectOpened& a) {
        const std::vector<std::string>& opened = host_.host().urlOpener().opened;
        for (const std::string& address : opened) {
            // One matching address settles the question either way: it fulfils an expectation that
            // something was opened and breaks one that it was not.
            if (address.find(a.contains) != std::string::npos)
                return {a.opened, "opened " + q(address)};
        }
        if (opened.empty()) return {!a.opened, "no address opened"};
        std::string all;
        for (const std::string& address : opened) all += (all.empty() ? "" : ", ") + q(address);
        return {!a.opened, "only " + all + " opened"};
    }
    Check check(const ExpectClipboard& a) {
        const std::string text = host_.host().clipboard().text();
        const bool held = a.contains ? text.find(a.text) != std::string::npos : text == a.text;
        return {held, "the clipboard holds " + q(text)};
    }
    Check check(const ExpectFile& a) {
        const std::string& folder =
            a.folder == FlowFolder::Videos ? host_.videosFolder() : host_.dataFolder();
        std::error_code ec;
        // The link itself is examined, not what it points to, so a symbolic link to nothing still
        // counts as there. With the error code, a missing file is an answer and not an exception.
        const bool there = fs::exists(fs::symlink_status(fs::path(folder) / a.path, ec));
        return {there == a.exists, there ? "the file is there" : "there is no such file"};
    }
    Check check(const ExpectAd& a) {
        auto [held, found] = checkExpectAd(host_, a);
        return {held, found};
    }
    Check check(const ExpectSound& a) {
        std::vector<const AudioSource*> sources, others;
        for (GameObject* o : engine().allObjects()) {
            if (o->destroying()) continue;
            // An empty object name or clip matches everything. Sources that fit both go into
            // `sources`; the rest are kept in `others` only for the `alone` test. Sources on
            // inactive objects are included.
            const bool named = a.object.empty() || o->name() == a.object;
            for (const auto& c : o->components()) {
                const auto* s = dynamic_cast<const AudioSource*>(c.get());
                if (!s) continue;
                const bool ofClip = a.clip.empty() || (s->clip && clipIs(s->clip->name(), a.clip));
                (named && ofClip ? sources : others).push_back(s);
            }
        }
        // No matching source is a failure even when silence is expected, so a wrong object or clip
        // name does not pass as silence.
        if (sources.empty())
            return {false, a.object.empty() ? "no audio source" + clipNote(a.clip)
                                            : "no audio source" + clipNote(a.clip) + " on " +
                                                  describeObject(a.object)};
        auto describe = [](const AudioSource* s) {
            std::ostringstream o;
            o << obj(s->gameObject().name()) << " with "
              << (s->clip ? "the clip " + q(s->clip->name()) : std::string("no clip"))
              << (s->isPlaying() ? " playing" : " silent") << (s->loop ? ", looping" : "")
              << ", volume " << s->volume;
            return o.str();
        };
        std::string found;
        for (const AudioSource* s : sources) found += (found.empty() ? "" : "; ") + describe(s);
        if (!a.playing) {
            // Silence must hold for every matching source; the first one playing is reported.
            for (const AudioSource* s : sources) {
                if (s->isPlaying()) return {false, describe(s)};
            }
            return {true, found};
        }
        // One source must meet all the conditions by itself: playing, looping as asked and at the
        // volume asked. A volume of 0.5 accepts 0.496 but not 0.49.
        for (const AudioSource* s : sources) {
            if (!s->isPlaying()) continue;
            if (a.loop && s->loop != *a.loop) continue;
            if (a.volume && std::fabs(s->volume - *a.volume) > 0.005f) continue;
            // Looks through both lists, because another source that also matched the name and clip
            // still breaks `alone` when it is playing.
            if (a.alone) {
                for (const AudioSource* other : others) {
                    if (other->isPlaying()) return {false, "also " + describe(other)};
                }
                for (const AudioSource* other : sources) {
                    if (other != s && other->isPlaying()) return {false, "also " + describe(other)};
                }
            }
            return {true, describe(s)};
        }
        return {false, found};
    }
    Check check(const ExpectColor& a) {
        GameObject* o = anyNamed(a.object);
        if (!o) return {false, missing(a.object)};
        Color c;
        if (const Graphic* g = o->getComponent<Graphic>())
            c = g->color;
        else if (const SpriteRenderer* r = o->getComponent<SpriteRenderer>())
            c = r->color;
        else
            return {false, obj(a.object) + " has no image, text or sprite renderer"};
        // The tiny addition keeps a difference equal to the tolerance from failing through float
        // rounding, and lets a tolerance of 0 accept values that differ only in their last digits.
        auto near = [&](float x, float y) { return std::fabs(x - y) <= a.tolerance + 1e-6f; };
        bool held = !a.alpha || near(c.a, *a.alpha);
        // A full colour is compared with its alpha. When a separate alpha is given too, both must
        // hold.
        if (a.color)
            held = held && near(c.r, a.color->r) && near(c.g, a.color->g) &&
                   near(c.b, a.color->b) && near(c.a, a.color->a);
        std::ostringstream found;
        found.precision(3);
        found << "the colour (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
        return {held, found.str()};
    }
    Check check(const ExpectEnabled& a) {
        GameObject* o = anyNamed(a.object);
        if (!o) return {false, missing(a.object)};
        std::string kinds;
        for (const auto& c : o->components()) {
            // The first component of that type decides, even if the object has several. The names
            // passed on the way are collected for the message when none fits.
            if (c->typeName() == a.component) {
                const bool on = c->enabled();
                return {on == a.enabled, "its " + a.component + (on ? " is enabled" : " is disabled")};
            }
            kinds += (kinds.empty() ? "" : ", ") + c->typeName();
        }
        return {false, obj(a.object) + " has no " + a.component + " (it has " + kinds + ")"};
    }
    Check check(const ExpectCount& a) {
        int n = 0;
        for (GameObject* o : engine().allObjects()) {
            if (o->destroying() || (!a.includeInactive && !o->activeInHierarchy())) continue;
            // A name takes precedence; the tag is used only when no name is given. The count must
            // match exactly, not merely be reached.
            if (a.name.empty() ? o->compareTag(a.tag) : o->name() == a.name) ++n;
        }
        return {n == a.count, std::to_string(n)};
    }
    // ---- house ads (flows 60-69)
    Check check(const ExpectWebView& a) {
        FakeWebViewFactory* views = host_.host().webViews();
        if (!views) return {false, "the flow host's web views are not the fake"};
        const auto live = views->liveViews();
        // The number of live views is checked first, as the tests below look at a single view.
        if (a.live && static_cast<int>(live.size()) != *a.live)
            return {false, std::to_string(live.size()) + " alive"};
        // With no view alive, only an expectation that needs none can hold. Expecting "not
        // visible" passes, while asking for a visible view, a loaded address or a top margin
        // fails.
        if (live.empty()) return {!a.visible.value_or(false) && a.loaded.empty() && !a.top,
                                  "no web view is alive"};
        // With several views alive, the last in the list is examined, and of its loads only the
        // latest.
        const FakeWebViewState& v = *live.back();
        const std::string last = v.loads.empty() ? std::string() : v.loads.back();
        std::string seen = "loading " + q(last) + (v.visible ? ", visible" : ", hidden") +
                           ", top margin " + std::to_string(v.top);
        bool ok = (a.loaded.empty() || last.find(a.loaded) != std::string::npos) &&
                  (!a.visible || *a.visible == v.visible) && (!a.top || *a.top == v.top);
        return {ok, seen};
    }
    template <class Action>
    Check check(const Action&) {
        return {true, {}};  // actions go through act()
    }

    const Flow& flow_;
    FlowHost& host_;
    const FlowRunOptions& options_;
    std::ostream& out_;
    std::size_t logMark_ = 0;  // the first log line "since the previous expectation"
};

// The error, or empty when the whole log was written.
std::string writeLog(const Log& log, const std::string& outDir) {
    std::string text;
    for (const LogLine& l : log.lines()) text += levelTag(l.level) + l.text + "\n";
    return writeOutputFile(
        outDir, "log.txt",
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

FlowOutcome runFlow(const Flow& flow, const FlowApp& app, const FlowRunOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    const FlowWorld& w = flow.world;
    out << "flow " << flow.file << (flow.name.empty() ? "" : ": " + flow.name) << "\n";

    std::unique_ptr<FlowHost> made;
    std::string whyNot;
    try {
        // Making the host may throw and starting it may report an error; both end up in `whyNot`,
        // so a world that cannot be made gives a failed outcome with step 0 and not an exception.
        made = std::make_unique<FlowHost>(w, options.outDir);
        if (!made->start(app)) whyNot = made->error();
    } catch (const std::exception& e) {
        whyNot = e.what();
    }
    if (!whyNot.empty()) {
        out << "  the world could not be made: " << whyNot << "\n";
        return {1, 0, flow.file + ": " + whyNot};
    }
    FlowHost& host = *made;
    out << "  device " << w.screenWidth << "x" << w.screenHeight << ", "
        << systemLanguageName(w.language()) << ", locale " << (w.locale.empty() ? "none" : w.locale)
        << ", " << w.dateTime << " UTC, ad server " << host.adServerUrl() << "\n";

    FlowRun run(flow, host, options, out);
    FlowOutcome outcome = run.run();
    // A log that cannot be written (a full disk) fails the run: a passing run
    // must leave its whole record.
    if (const std::string error = writeLog(host.host().log(), options.outDir); !error.empty()) {
        out << "  the log could not be written: " << error << "\n";
        // A failed step keeps its own outcome, since it is the more useful message. Only a run
        // that had passed is turned into a failure here, with step 0 because no step is to blame.
        if (outcome.exitCode == 0) outcome = {1, 0, flow.file + ": the log could not be written: " + error};
    }
    if (outcome.exitCode == 0) {
        out << "flow passed: " << flow.steps.size() << " steps, " << seconds(host.now())
            << " simulated\n";
    } else {
        out << "flow FAILED at " << outcome.message << "\n";
    }
    out << "screenshots and log in " << options.outDir << "\n";
    return outcome;
}

}  // namespace bc
