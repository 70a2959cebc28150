/*
 * Puts the steps of a flow into words and answers small questions about them; nothing here carries
 * a step out. FlowStep::describe visits the action variant with one overload per kind of step,
 * builds the sentence from the describe() of points and values and the quoting helpers, and
 * finally adds the time limit shared by all kinds. Optional parts of a step appear in the sentence
 * only when they were given.
 */
#include "hosts/flow/Flow.h"

#include <cmath>
#include <sstream>
#include <type_traits>

namespace bc {

namespace {

std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Double quotes mark texts, keys and paths, while obj() puts single quotes around object names.
// Neither escapes quotes inside the string, so the result is for reading, not for parsing back.
std::string q(const std::string& s) {
    return "\"" + s + "\"";
}

std::string obj(const std::string& s) {
    return "'" + s + "'";
}

const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the named levels; the switch has no default, so compilers
    // can warn when a new level is not handled.
    return "?";
}

}  // namespace

const char* flowFolderName(FlowFolder folder) {
    return folder == FlowFolder::Videos ? "videos" : "data";
}

// A folder takes precedence over isText, and text is then the path below it: Videos with "a.mp4"
// gives videos/a.mp4, without quotes.
std::string FlowValue::describe() const {
    if (folder) return std::string(flowFolderName(*folder)) + "/" + text;
    return isText ? q(text) : std::to_string(number);
}

// An explicit language wins over the locale; with neither given the answer is Unknown and no
// locale is parsed.
SystemLanguage FlowWorld::language() const {
    if (systemLanguage) return *systemLanguage;
    return locale.empty() ? SystemLanguage::Unknown : systemLanguageFromLocale(locale);
}

// The object name wins when there is one; pixels are shown only for a point without a name, as in
// (100, 250).
std::string FlowPoint::describe() const {
    if (!object.empty()) return obj(object);
    return "(" + num(pixels.x) + ", " + num(pixels.y) + ")";
}

// The list is kept by hand. A new expectation type left out of it still compiles but is taken for
// an action, whereas one missing from Describe below fails to compile.
bool FlowStep::isExpectation() const {
    return std::visit(
        [](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            // T has to be the decayed type: decltype(a) is a const reference, which would match
            // none of these.
            return std::is_same_v<T, ExpectScene> || std::is_same_v<T, ExpectActive> ||
                   std::is_same_v<T, ExpectText> || std::is_same_v<T, ExpectInteractable> ||
                   std::is_same_v<T, ExpectStored> || std::is_same_v<T, ExpectLog> ||
                   std::is_same_v<T, ExpectSprite> || std::is_same_v<T, ExpectOpened> ||
                   std::is_same_v<T, ExpectClipboard> || std::is_same_v<T, ExpectFile> ||
                   std::is_same_v<T, ExpectSound> || std::is_same_v<T, ExpectColor> ||
                   std::is_same_v<T, ExpectEnabled> || std::is_same_v<T, ExpectCount> ||
                   std::is_same_v<T, ExpectAd> || std::is_same_v<T, ExpectWebView>;
        },
        action);
}

std::string FlowStep::describe() const {
    struct Describe {
        std::string operator()(const TapObject& a) const { return "tap " + obj(a.object); }
        std::string operator()(const TapAt& a) const { return "tap at " + a.at.describe(); }
        std::string operator()(const Drag& a) const {
            return "drag from " + a.from.describe() + " to " + a.to.describe() +
                   (a.holdSeconds > 0 ? " after holding " + num(a.holdSeconds) + " s" : "");
        }
        std::string operator()(const Pinch& a) const {
            return std::string(a.spread ? "spread" : "pinch") + " at " + a.at.describe() +
                   " from " + num(a.from) + " to " + num(a.to) + " px apart";
        }
        std::string operator()(const Rotate& a) const {
            return "rotate two fingers at " + a.at.describe() + " by " + num(a.degrees) +
                   " degrees";
        }
        std::string operator()(const Swipe& a) const {
            // A displacement takes precedence over an end point; when by is set, to is not shown.
            if (a.by)
                return "swipe from " + a.from.describe() + " by (" + num(a.by->x) + ", " +
                       num(a.by->y) + ")";
            return "swipe from " + a.from.describe() + " to " + a.to.describe();
        }
        std::string operator()(const Back&) const { return "back (Escape)"; }
        std::string operator()(const Restart&) const { return "restart (close and launch again)"; }
        std::string operator()(const Scroll& a) const {
            return "scroll over " + obj(a.object) + " by " + num(a.amount);
        }
        std::string operator()(const Wait& a) const {
            // A positive frame count wins over seconds; with frames at 0 the wait is given in
            // seconds.
            return a.frames > 0 ? "wait " + std::to_string(a.frames) + " frames"
                                : "wait " + num(a.seconds) + " s";
        }
        std::string operator()(const SetStored& a) const {
            return "set stored " + q(a.key) + " = " + a.value.describe() +
                   (a.flush ? " and flush" : "");
        }
        std::string operator()(const Activate& a) const { return "activate " + obj(a.object); }
        std::string operator()(const Screenshot& a) const { return "screenshot " + a.file; }
        std::string operator()(const PutFile& a) const {
            return "put the file " + q(a.file.path) + " in the " + flowFolderName(a.file.folder) +
                   " folder";
        }
        std::string operator()(const ExpectScene& a) const { return "expect scene " + q(a.name); }
        std::string operator()(const ExpectActive& a) const {
            return "expect " + obj(a.object) + (a.active ? " active" : " inactive");
        }
        std::string operator()(const ExpectText& a) const {
            return "expect the text of " + obj(a.object) +
                   (a.contains ? " to contain " : " to be ") + q(a.text);
        }
        std::string operator()(const ExpectInteractable& a) const {
            return "expect " + obj(a.object) +
                   (a.interactable ? " interactable" : " not interactable");
        }
        std::string operator()(const ExpectStored& a) const {
            // No value means the key is expected to be missing, which differs from expecting an
            // empty text: that one reads = "".
            return "expect stored " + q(a.key) +
                   (a.value ? " = " + a.value->describe() : " absent") +
                   (a.flushed ? " in storage" : " in memory");
        }
        std::string operator()(const ExpectLog& a) const {
            std::string s = a.present ? "expect a log line" : "expect no log line";
            if (a.level) s += std::string(" at ") + levelName(*a.level);
            return s + " containing " + q(a.contains) +
                   (a.sinceStart ? " since the start" : " since the previous expectation");
        }
        std::string operator()(const ExpectSprite& a) const {
            std::string s = "expect the sprite of " + obj(a.object) + " to be";
            // height is read whenever width is set, so a step must give both or neither. With a
            // texture as well it reads: to be 64x32, of the texture "x".
            if (a.width) s += " " + std::to_string(*a.width) + "x" + std::to_string(*a.height);
            if (a.width && !a.texture.empty()) s += ",";
            if (!a.texture.empty()) s += " of the texture " + q(a.texture);
            return s;
        }
        std::string operator()(const ExpectOpened& a) const {
            return std::string(a.opened ? "expect an address opened" : "expect no address opened") +
                   " containing " + q(a.contains);
        }
        std::string operator()(const ExpectClipboard& a) const {
            return std::string("expect the clipboard to ") + (a.contains ? "contain " : "be ") +
                   q(a.text);
        }
        std::string operator()(const ExpectFile& a) const {
            return std::string(a.exists ? "expect the file " : "expect no file ") + q(a.path) +
                   " in the " + flowFolderName(a.folder) + " folder";
        }
        std::string operator()(const ExpectSound& a) const {
            std::string s = a.object.empty() ? "expect a sound" : "expect " + obj(a.object);
            s += a.playing ? " playing" : " silent";
            if (!a.clip.empty()) s += " the clip " + q(a.clip);
            // loop and volume are optionals: unset leaves the clause out, while a loop of false is
            // a demand of its own and reads "not looping".
            if (a.loop) s += *a.loop ? ", looping" : ", not looping";
            if (a.volume) s += ", at volume " + num(*a.volume);
            if (a.alone) s += ", and nothing else playing";
            return s;
        }
        std::string operator()(const ExpectColor& a) const {
            std::string s = "expect the colour of " + obj(a.object);
            if (a.color)
                s += " to be (" + num(a.color->r) + ", " + num(a.color->g) + ", " +
                     num(a.color->b) + ", " + num(a.color->a) + ")";
            if (a.alpha) s += std::string(a.color ? " and" : "") + " its alpha " + num(*a.alpha);
            // Compares with a default-built ExpectColor, so the default tolerance is written in
            // one place. An untouched value is exactly equal, which makes the floating-point
            // comparison dependable here.
            if (a.tolerance != ExpectColor{}.tolerance) s += " within " + num(a.tolerance);
            return s;
        }
        std::string operator()(const ExpectEnabled& a) const {
            return "expect the " + a.component + " of " + obj(a.object) +
                   (a.enabled ? " enabled" : " disabled");
        }
        std::string operator()(const ExpectCount& a) const {
            // An empty name means the objects are counted by tag; if both are given, only the name
            // is shown.
            return "expect " + std::to_string(a.count) +
                   (a.includeInactive ? " objects" : " active objects") +
                   (a.name.empty() ? " tagged " + q(a.tag) : " named " + obj(a.name));
        }
        // The bc:: is needed: a bare describe would find FlowStep::describe first and never reach
        // the free function.
        std::string operator()(const ExpectAd& a) const { return bc::describe(a); }
        std::string operator()(const CloseAd& a) const { return bc::describe(a); }
        // ---- house ads (flows 60-69)
        std::string operator()(const RequestAd& a) const {
            // Indexed by the numeric value of RequestAd::Kind, so the entries must stay in the
            // enum's order and a new kind needs its text here, or the lookup reads past the end.
            static const char* const kinds[] = {"a banner", "an interstitial", "a rewarded ad",
                                                "a rewarded preload", "the page",
                                                "the house network's policy page"};
            std::string s = std::string("request ") + kinds[static_cast<int>(a.kind)];
            if (a.kind == RequestAd::Kind::Page) return s + " " + q(a.url);
            // These two kinds are described without a placement; the remaining ones go on to, for
            // example, "request a banner for placement 2 from the house network".
            if (a.kind == RequestAd::Kind::PreloadRewarded || a.kind == RequestAd::Kind::PolicyPage)
                return s;
            return s + " for placement " + std::to_string(a.placement) +
                   (a.houseNetwork ? " from the house network" : "");
        }
        std::string operator()(const ExpectWebView& a) const {
            std::string s = "expect the newest web view";
            if (!a.loaded.empty()) s += " loading " + q(a.loaded);
            // An unset visible says nothing about visibility, while false reads "hidden"; likewise
            // a top of 0 is still shown, because the test is for presence and not for value.
            if (a.visible) s += *a.visible ? ", visible" : ", hidden";
            if (a.top) s += ", top margin " + std::to_string(*a.top);
            if (a.live) s += ", " + std::to_string(*a.live) + " alive";
            return s;
        }
    };
    std::string s = std::visit(Describe{}, action);
    if (within > 0) {
        // A log line expected to be absent reads "for 2 s", a span to stay quiet, rather than
        // "within 2 s", a deadline. The holds_alternative test must come first, since std::get
        // throws when the action is of another type.
        const bool negative =
            std::holds_alternative<ExpectLog>(action) && !std::get<ExpectLog>(action).present;
        s += (negative ? " for " : " within ") + num(within) + " s";
    }
    return s;
}

}  // namespace bc
