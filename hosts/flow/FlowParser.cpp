/*
 * Turns the YAML text of a flow into a Flow: the world it runs in and the numbered list of its
 * steps. parseFlowFile reads the bytes and hands them to parseFlowText, which loads the YAML and
 * calls readFlow; that reads the header keys first and then each step, picking the step's reader
 * by its keyword. Any mistake is thrown as Fail with a line, while readFlow keeps the current step
 * and keyword in the caller's error object, so parseFlowText can join the two. Mappings are mostly
 * read through Map, whose finish() must come after the last get().
 */
#include "hosts/flow/FlowParser.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "platform/system/FakeWallClock.h"

namespace bc {

std::string FlowSyntaxError::describe() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    s += ": ";
    if (step > 0)
        s += "step " + std::to_string(step) + (keyword.empty() ? "" : " (" + keyword + ")") + ": ";
    return s + message;
}

namespace {

namespace fs = std::filesystem;

// Thrown while reading; the caller adds the file and the step.
struct Fail {
    // Counted from 1 as an editor shows it; 0 means the position is not known, and describe() then
    // prints no line.
    int line;
    std::string message;
};

int lineOf(const YAML::Node& n) {
    const YAML::Mark m = n.Mark();
    return m.line >= 0 ? m.line + 1 : 0;
}

// Being noreturn, it can end a function that must return a value, as in boolean() or point(), and
// code after a failed check may rely on the check having passed.
[[noreturn]] void fail(const YAML::Node& at, std::string message) {
    throw Fail{lineOf(at), std::move(message)};
}

// The node as the flow's author wrote it, for messages.
std::string shown(const YAML::Node& n) {
    if (n.IsScalar()) return "\"" + n.Scalar() + "\"";
    if (n.IsSequence()) return "a list";
    if (n.IsMap()) return "a mapping";
    return "nothing";
}

// yaml-cpp gives a quoted scalar the tag "!" and a plain one the tag "?". This is the one trace
// left of the quotes, and it lets a flow write "5" for the text and 5 for the number.
bool quoted(const YAML::Node& n) {
    return n.IsScalar() && n.Tag() == "!";
}

// Quotes make no difference here, so a plain 5 is the text "5". An empty text is refused, which
// callers rely on: address(), insidePath() and timeZoneNamed() look at the first or last character
// without checking the length again.
std::string text(const YAML::Node& n, const std::string& what) {
    if (!n.IsScalar() || n.Scalar().empty()) fail(n, what + " must be a text, not " + shown(n));
    return n.Scalar();
}

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12px" ends early and gives nullopt. A leading space or plus sign, an empty text and a value too
// big for an int give nullopt as well.
std::optional<int> parseInt(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Like parseInt the whole text must be used, so "1.5s" is refused while "1e3" gives 1000.
// from_chars also reads "inf" and "nan"; the isfinite test turns those away, because range checks
// such as v < 0 || v > 1 would let a NaN through.
std::optional<double> parseNumber(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The lower limit is 0 unless the caller gives another, so a negative number is refused by
// default. A quoted number is a text and fails too.
int integer(const YAML::Node& n, const std::string& what, int min = 0) {
    std::optional<int> v = n.IsScalar() && !quoted(n) ? parseInt(n.Scalar()) : std::nullopt;
    if (!v) fail(n, what + " must be a whole number, not " + shown(n));
    if (*v < min) fail(n, what + " must be at least " + std::to_string(min));
    return *v;
}

// A step runs at most an hour of simulated time: so many seconds, or frames of 1/30 s.
constexpr int kMaxStepSeconds = 3600;
constexpr int kMaxStepFrames = kMaxStepSeconds * 30;

// At least one frame and at most 3600 * 30 = 108000 of them.
int frameCount(const YAML::Node& n) {
    const int frames = integer(n, "frames", 1);
    if (frames > kMaxStepFrames)
        fail(n, "frames must be at most " + std::to_string(kMaxStepFrames) + " (an hour)");
    return frames;
}

// Accepts negative numbers; a caller with a narrower range checks it afterwards, as colorOf() and
// readPinch() do.
double number(const YAML::Node& n, const std::string& what) {
    std::optional<double> v = n.IsScalar() && !quoted(n) ? parseNumber(n.Scalar()) : std::nullopt;
    if (!v) fail(n, what + " must be a number, not " + shown(n));
    return *v;
}

// Zero and fractions are fine, negatives are not. There is no upper limit here: stepSeconds() adds
// one for the steps that spend the time themselves.
double seconds(const YAML::Node& n, const std::string& what) {
    std::optional<double> v = n.IsScalar() && !quoted(n) ? parseNumber(n.Scalar()) : std::nullopt;
    if (!v || *v < 0) fail(n, what + " must be a number of seconds, not " + shown(n));
    return *v;
}

// Seconds that one step spends: a wait, a hold.
double stepSeconds(const YAML::Node& n, const std::string& what) {
    const double s = seconds(n, what);
    if (s > kMaxStepSeconds)
        fail(n, what + " must be at most " + std::to_string(kMaxStepSeconds) + " s (an hour)");
    return s;
}

// Just the plain words true and false count. Other YAML spellings such as yes, on or True fail,
// and so does a quoted "true".
bool boolean(const YAML::Node& n, const std::string& what) {
    if (n.IsScalar() && !quoted(n)) {
        if (n.Scalar() == "true") return true;
        if (n.Scalar() == "false") return false;
    }
    fail(n, what + " must be true or false, not " + shown(n));
}

// Declared ahead of their definitions because value() needs this and folderNamed() for a value
// that names a file.
std::string insidePath(const YAML::Node& n, const std::string& what);
FlowFolder folderNamed(const YAML::Node& n);

// Chooses between three kinds of value. A mapping with one key is a file in a run folder, a plain
// whole number is a number, and any other scalar is a text. So 3 gives the number 3, while "3" in
// quotes, 3.5 and a number too big for an int all become texts. An empty quoted text is accepted;
// a missing value is not.
FlowValue value(const YAML::Node& n, const std::string& what) {
    if (n.IsMap() && n.size() == 1) {
        // {videos: old.mp4}: the absolute path of a file in one of the run's folders.
        const YAML::Node key = n.begin()->first;
        // The path stays relative and the folder is kept beside it, since the run's folders are
        // not known while the flow is read. FlowHost::resolve makes the absolute path later.
        FlowValue v;
        v.isText = true;
        v.folder = folderNamed(key);
        v.text = insidePath(n.begin()->second, what + " path");
        return v;
    }
    if (!n.IsScalar())
        fail(n, what + " must be a number or a text (or {data: PATH}, {videos: PATH}), not " +
                    shown(n));
    FlowValue v;
    if (!quoted(n)) {
        if (std::optional<int> i = parseInt(n.Scalar())) {
            v.number = *i;
            return v;
        }
    }
    v.isText = true;
    v.text = n.Scalar();
    return v;
}

// A mapping whose keys must all be known: each read marks a key as known, and
// finish() names any key nobody asked for (a typo such as "withn").
class Map {
  public:
    // Copies the entries out once, so the lookups work on this list and not on the YAML tree. A
    // repeated key has to be caught here, because yaml-cpp keeps both pairs when it loads the text
    // and a lookup would silently settle for one of them.
    Map(const YAML::Node& node, std::string what) : node_(node) {
        if (!node.IsMap()) fail(node, what + " must be a mapping of keys, not " + shown(node));
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string key = it->first.Scalar();
            for (const auto& e : entries_) {
                if (e.key == key) fail(it->first, "the key '" + key + "' appears twice");
            }
            entries_.push_back({key, it->first, it->second, false});
        }
    }

    // The value of `key`, or an undefined node when it is absent.
    YAML::Node get(const std::string& key) {
        // The key is noted even when it is absent, so that finish() can list every key that would
        // have been accepted. A key written with no value is still defined, as a null node, and it
        // is the reader of the value that refuses or accepts it.
        known_.push_back(key);
        for (auto& e : entries_) {
            if (e.key == key) {
                e.used = true;
                return e.value;
            }
        }
        return undefined();
    }
    // A node whose IsDefined() is false.
    static YAML::Node undefined() { return YAML::Node(YAML::NodeType::Undefined); }
    // A missing key has no line of its own, so the error points at the mapping that lacks it. The
    // key is marked as used just as in get().
    YAML::Node require(const std::string& key, const std::string& what) {
        YAML::Node v = get(key);
        if (!v.IsDefined()) fail(node_, what + " needs '" + key + "'");
        return v;
    }
    bool has(const std::string& key) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == key; });
    }
    // Call it after the last get(): a key asked for later would still count as unknown here, and
    // would be missing from the list in the message. It stops at the first unused key in the order
    // of the file.
    void finish(const std::string& what) const {
        for (const auto& e : entries_) {
            if (e.used) continue;
            std::string known;
            for (const auto& k : known_) known += (known.empty() ? "" : ", ") + k;
            fail(e.keyNode, "unknown key '" + e.key + "' in " + what + " (known: " + known + ")");
        }
    }

  private:
    struct Entry {
        std::string key;
        YAML::Node keyNode, value;
        bool used;
    };
    // Kept for its line, which require() reports.
    YAML::Node node_;
    std::vector<Entry> entries_;
    // The keys asked for so far, present or not, in the order they were asked.
    std::vector<std::string> known_;
};

// A list of two numbers is a place in pixels, and any scalar that is not empty is an object's
// name. A single 100 is therefore the name "100", not a coordinate.
FlowPoint point(const YAML::Node& n, const std::string& what) {
    FlowPoint p;
    if (n.IsSequence() && n.size() == 2) {
        p.pixels = Vector2(static_cast<float>(number(n[0], what + " x")),
                           static_cast<float>(number(n[1], what + " y")));
        return p;
    }
    if (n.IsScalar() && !n.Scalar().empty()) {
        p.object = n.Scalar();
        return p;
    }
    fail(n, what + " must be [x, y] in screen pixels or an object's name, not " + shown(n));
}

// A path that must stay inside the folder it is relative to.
std::string insidePath(const YAML::Node& n, const std::string& what) {
    // text() rules out an empty path, so the normal form below is not empty either and back() has
    // a character to look at.
    const std::string s = text(n, what);
    const fs::path p(s);
    bool escapes = p.is_absolute();
    // The parts are tested before the path is put in normal form, so any ".." is refused, even in
    // "a/../b.txt", which would end up inside the folder.
    for (const auto& part : p) escapes = escapes || part == "..";
    if (escapes)
        fail(n, what + " '" + s + "' must be a relative path that stays inside its folder");
    // Makes different spellings of a path equal: "a/./b.txt" becomes "a/b.txt". A path that comes
    // out as "." or ends in a slash, such as "shots/", names a folder and is refused.
    const std::string normal = p.lexically_normal().string();
    if (normal == "." || normal.back() == '/')
        fail(n, what + " '" + s + "' must name a file, not a folder");
    return normal;
}

// A relative path counts from baseDir, the folder of the flow file, so a flow finds its files
// whatever folder the program was started in. The file must exist when the flow is read, which
// reports a misspelt name before any step runs.
std::string existingPath(const YAML::Node& n, const std::string& what, const std::string& baseDir) {
    fs::path p(text(n, what));
    if (p.is_relative()) p = fs::path(baseDir) / p;
    p = p.lexically_normal();
    // The overloads that take an error code do not throw. A filesystem exception would pass
    // through parseFlowText, which catches just Fail and the exceptions of yaml-cpp.
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) fail(n, what + ": no file " + p.string());
    return fs::absolute(p, ec).string();
}

FlowFolder folderNamed(const YAML::Node& n) {
    const std::string s = text(n, "the folder");
    if (s == "data") return FlowFolder::Data;
    if (s == "videos") return FlowFolder::Videos;
    fail(n, "the folder must be data or videos, not " + shown(n));
}

// A file to put in place: {path: P, in: data|videos, text: T} or {..., from: FILE}.
FlowFile fileToPlace(const YAML::Node& n, const std::string& baseDir) {
    FlowFile f;
    // All keys are fetched and finish() is called before the choice between 'text' and 'from' is
    // checked. A misspelt key such as 'txt' is then named as unknown, rather than hidden behind a
    // complaint that 'text' is missing.
    Map m(n, "a file to put in place");
    f.path = insidePath(m.require("path", "a file to put in place"), "path");
    if (YAML::Node in = m.get("in"); in.IsDefined()) f.folder = folderNamed(in);
    YAML::Node t = m.get("text"), from = m.get("from");
    m.finish("a file to put in place");
    // Equal means both are given or neither is, and both cases are mistakes.
    if (t.IsDefined() == from.IsDefined()) fail(n, "a file to put in place needs 'text' or 'from'");
    // The content may be empty: "text:" with nothing after it leaves f.text as it was made, and a
    // quoted empty text is copied as it is. For a list or a mapping text() is called just for its
    // error.
    if (from.IsDefined())
        f.source = existingPath(from, "from", baseDir);
    else if (!t.IsNull())
        f.text = t.IsScalar() ? t.Scalar() : text(t, "text");
    return f;
}

// "UTC", or a zone the system's time-zone database knows ("Europe/Madrid").
std::string timeZoneNamed(const YAML::Node& n) {
    // UTC is accepted without a look at the disk. Other names must be a regular file under the
    // system's zone folder, so "Europe/Madrid" passes where it is installed, while "Europe" is a
    // folder and fails.
    const std::string s = text(n, "time_zone");
    if (s == "UTC") return s;
    const bool plain = std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' ||
               c == '+';
    });
    // The name is about to be joined to the zone folder. A leading slash would make the join drop
    // that folder and look elsewhere on the disk, so it is refused along with characters that zone
    // names do not use.
    bool escapes = !plain || s.front() == '/';
    for (const auto& part : fs::path(s)) escapes = escapes || part == "..";
    std::error_code ec;
    if (escapes || !fs::is_regular_file(fs::path("/usr/share/zoneinfo") / s, ec))
        fail(n, "time_zone: no time zone called " + shown(n) +
                    " (say UTC or a zone such as Europe/Madrid)");
    return s;
}

// Tries the language names first, ignoring case, so "spanish" and "Spanish" are the same; what
// matches no name is tried as a locale code. A code that comes back as Unknown is no language at
// all and gives nullopt, which readDevice reports.
std::optional<SystemLanguage> languageNamed(const std::string& s) {
    auto lower = [](std::string v) {
        std::transform(v.begin(), v.end(), v.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return v;
    };
    // Counts through the enum by number. This needs its values to run from 0 without gaps and
    // Unknown to stay the last one: a language placed after it would not be found by name.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        auto l = static_cast<SystemLanguage>(i);
        if (lower(std::string(systemLanguageName(l))) == lower(s)) return l;
    }
    SystemLanguage fromCode = systemLanguageFromLocale(s);
    if (fromCode != SystemLanguage::Unknown) return fromCode;
    return std::nullopt;
}

// "es", "es_ES", "pt_BR", "es_419": a language of 2 or 3 small letters, then
// optionally "_" and a country of 2 capitals or 3 digits.
bool localeName(const std::string& s) {
    // "pt_BR" splits at position 2 into "pt" and "BR". Without a "_" find() gives npos, and
    // substr(0, npos) is the whole text.
    const std::size_t bar = s.find('_');
    const std::string lang = s.substr(0, bar);
    if (lang.size() < 2 || lang.size() > 3) return false;
    if (!std::all_of(lang.begin(), lang.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return false;
    // This return must come before the country is cut out: npos + 1 wraps to 0 and would take the
    // whole text as the country. A bare language such as "es" is complete, while "es_" goes on
    // with an empty country and fails.
    if (bar == std::string::npos) return true;
    const std::string country = s.substr(bar + 1);
    const bool letters =
        country.size() == 2 &&
        std::all_of(country.begin(), country.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const bool digits =
        country.size() == 3 &&
        std::all_of(country.begin(), country.end(), [](char c) { return c >= '0' && c <= '9'; });
    return letters || digits;
}

// The largest phone and tablet screens are under 4096 pixels a side; a
// larger one would only make every frame's picture huge.
constexpr int kMaxScreenSide = 4096;

// Each key is optional, and one that is left out keeps the value that FlowWorld came with.
// Mistakes throw, so a world that is only partly filled in never leaves the parser.
void readDevice(const YAML::Node& n, FlowWorld& w) {
    Map m(n, "device");
    if (YAML::Node s = m.get("screen"); s.IsDefined()) {
        // The list form [1080, 1920]: each side goes through integer() with a least value of 1, so
        // an error there points at the number itself.
        if (s.IsSequence() && s.size() == 2) {
            w.screenWidth = integer(s[0], "screen width", 1);
            w.screenHeight = integer(s[1], "screen height", 1);
            if (w.screenWidth > kMaxScreenSide || w.screenHeight > kMaxScreenSide)
                fail(s, "screen must be at most " + std::to_string(kMaxScreenSide) +
                            " pixels a side, not " + std::to_string(w.screenWidth) + "x" +
                            std::to_string(w.screenHeight));
        } else {
            const std::string t = s.IsScalar() ? s.Scalar() : "";
            // The text form: "1080x1920" splits at position 4 into 1080 and 1920. Spaces around
            // the x fail, as parseInt wants nothing but the number. A node that is not a scalar
            // becomes an empty text here and ends in the same message.
            const std::size_t x = t.find('x');
            std::optional<int> wd =
                x == std::string::npos ? std::nullopt : parseInt(t.substr(0, x));
            std::optional<int> ht =
                x == std::string::npos ? std::nullopt : parseInt(t.substr(x + 1));
            if (!wd || !ht || *wd < 1 || *ht < 1)
                fail(s,
                     "screen must be WIDTHxHEIGHT or [width, height] in pixels, not " + shown(s));
            if (*wd > kMaxScreenSide || *ht > kMaxScreenSide)
                fail(s, "screen must be at most " + std::to_string(kMaxScreenSide) +
                            " pixels a side, not " + shown(s));
            w.screenWidth = *wd;
            w.screenHeight = *ht;
        }
    }
    // The system language and the locale are set apart from each other: neither key fills in or
    // checks the other.
    if (YAML::Node l = m.get("system_language"); l.IsDefined()) {
        std::optional<SystemLanguage> lang = languageNamed(text(l, "system_language"));
        if (!lang)
            fail(l, "system_language: no language called " + shown(l) +
                        " (say Spanish, English, Catalan ...)");
        w.systemLanguage = lang;
    }
    if (YAML::Node l = m.get("locale"); l.IsDefined()) {
        // An empty locale stands for a device that reports none. Both "locale:" with no value and
        // the word none lead there, which differs from leaving the key out, since that keeps the
        // default.
        if (l.IsNull() || (l.IsScalar() && l.Scalar() == "none")) {
            w.locale.clear();
        } else if (l.IsMap()) {
            // The mapping form is joined into the same text as the short one, so language es and
            // country ES are checked and stored as "es_ES".
            Map lm(l, "locale");
            std::string name = text(lm.require("language", "locale"), "locale language");
            if (YAML::Node c = lm.get("country"); c.IsDefined())
                name += "_" + text(c, "locale country");
            lm.finish("locale");
            if (!localeName(name))
                fail(l, "locale '" + name + "' is not a language and country such as es and ES");
            w.locale = name;
        } else {
            const std::string name = text(l, "locale");
            if (!localeName(name))
                fail(l, "locale must read like es_ES, pt_BR or es, or be none; not " + shown(l));
            w.locale = name;
        }
    }
    if (YAML::Node v = m.get("graphics_memory_mb"); v.IsDefined())
        w.graphicsMemoryMB = integer(v, "graphics_memory_mb");
    if (YAML::Node v = m.get("system_memory_mb"); v.IsDefined())
        w.systemMemoryMB = integer(v, "system_memory_mb");
    if (YAML::Node v = m.get("processors"); v.IsDefined()) w.processors = integer(v, "processors");
    if (YAML::Node v = m.get("processor_mhz"); v.IsDefined())
        w.processorFrequencyMHz = integer(v, "processor_mhz");
    if (YAML::Node v = m.get("model"); v.IsDefined()) w.model = text(v, "model");
    m.finish("device");
}

FlowAdServer readAdServer(const YAML::Node& n) {
    FlowAdServer a;
    // Checks the scheme and makes the address end in a slash, so the stored base address has the
    // same shape whether or not the flow wrote the slash.
    auto address = [](const YAML::Node& v) {
        const std::string s = text(v, "ad_server address");
        if (s.rfind("http://", 0) != 0 && s.rfind("https://", 0) != 0)
            fail(v, "ad_server must be sandbox or an http:// or https:// address, not " + shown(v));
        return s.back() == '/' ? s : s + "/";
    };
    // The word sandbox leaves the address empty, which is how the rest of this function tells the
    // sandbox from a named server.
    if (n.IsScalar()) {
        if (n.Scalar() != "sandbox") a.address = address(n);
        return a;
    }
    Map m(n, "ad_server");
    if (YAML::Node v = m.get("address"); v.IsDefined()) a.address = address(v);
    if (YAML::Node v = m.get("misbehave"); v.IsDefined()) {
        static const char* faults[] = {"none", "server_error", "garbage", "drop", "empty"};
        // Map is used here for its check on repeated keys. The keys are the flow's own paths, not
        // a fixed set, so finish() is not called on it.
        Map paths(v, "misbehave");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string path = it->first.Scalar();
            YAML::Node how = paths.get(path);
            FlowAdServer::Misbehaviour mb;
            // A path takes either the fault alone, as in "PATH: drop", or a mapping with 'fault'
            // and 'delay_ms'. In the mapping the fault may be left out: it is then undefined, the
            // block below is skipped and only the delay is set.
            YAML::Node fault = how;
            if (how.IsMap()) {
                Map hm(how, "misbehave of " + path);
                fault = hm.get("fault");
                if (YAML::Node d = hm.get("delay_ms"); d.IsDefined())
                    mb.delayMs = integer(d, "delay_ms");
                hm.finish("misbehave of " + path);
            }
            if (fault.IsDefined()) {
                mb.fault = text(fault, "fault");
                if (std::find(std::begin(faults), std::end(faults), mb.fault) == std::end(faults))
                    fail(fault, "fault must be none, server_error, garbage, drop or empty, not " +
                                    shown(fault));
            }
            a.misbehave[path] = mb;
        }
    }
    m.finish("ad_server");
    // Checked once both keys have been read, so it holds whichever of them the flow writes first.
    if (!a.address.empty() && !a.misbehave.empty())
        fail(n, "ad_server: misbehave applies to the sandbox, not to an address");
    return a;
}

// ---- steps ------------------------------------------------------------------------

// A step's value, and the flow file's folder (for files a step names).
using StepReader = std::function<FlowAction(const YAML::Node& value, const std::string& baseDir)>;

// The object named by a scalar or by {object: NAME}.
std::string objectName(const YAML::Node& v, const std::string& what) {
    if (v.IsMap()) {
        Map m(v, what);
        std::string name = text(m.require("object", what), "object");
        m.finish(what);
        return name;
    }
    return text(v, what + " object");
}

// The result is never empty, since an unknown name ends in fail(). An expectation that gives no
// level does not call this and keeps the default of ExpectLog.
std::optional<LogLevel> level(const YAML::Node& v) {
    const std::string s = text(v, "level");
    if (s == "info") return LogLevel::Info;
    if (s == "warning") return LogLevel::Warning;
    if (s == "error") return LogLevel::Error;
    fail(v, "level must be info, warning or error, not " + shown(v));
}

// Serves expect_log and expect_no_log, which differ in `present` alone. A value that is not a
// mapping is the text to look for, with the default range and level.
FlowAction readLog(const YAML::Node& v, bool present) {
    ExpectLog e;
    e.present = present;
    if (!v.IsMap()) {
        e.contains = text(v, "the log text");
        return e;
    }
    Map m(v, "the log expectation");
    e.contains = text(m.require("contains", "the log expectation"), "contains");
    if (YAML::Node s = m.get("since"); s.IsDefined()) {
        const std::string since = text(s, "since");
        if (since != "start" && since != "previous")
            fail(s, "since must be start or previous (the previous expectation), not " + shown(s));
        // "start" gives true and "previous" gives false; the check above has ruled out anything
        // else.
        e.sinceStart = since == "start";
    }
    if (YAML::Node l = m.get("level"); l.IsDefined()) e.level = level(l);
    m.finish("the log expectation");
    return e;
}

FlowAction readPinch(const YAML::Node& v, bool spread) {
    Pinch p;
    p.spread = spread;
    // The defaults are those of a pinch, which begins wide and ends narrow, so a spread takes them
    // the other way round. The swap has to come before 'from' and 'to' are read, or the flow's own
    // values would be exchanged too.
    if (spread) std::swap(p.from, p.to);
    Map m(v, spread ? "spread" : "pinch");
    p.at = point(m.require("at", "a two-finger gesture"), "at");
    if (YAML::Node n = m.get("from"); n.IsDefined()) p.from = static_cast<float>(number(n, "from"));
    if (YAML::Node n = m.get("to"); n.IsDefined()) p.to = static_cast<float>(number(n, "to"));
    if (YAML::Node n = m.get("frames"); n.IsDefined()) p.frames = frameCount(n);
    m.finish(spread ? "spread" : "pinch");
    // Checked on the final values, so a flow that gives one distance is held against the default
    // of the other. Equal distances fail for both gestures, as the fingers would not move.
    if (p.from <= 0 || p.to <= 0) fail(v, "the finger distances must be positive");
    if (spread ? p.to <= p.from : p.to >= p.from)
        fail(v, spread ? "a spread moves the fingers apart: 'to' must be larger than 'from'"
                       : "a pinch brings the fingers together: 'to' must be smaller than 'from'");
    return p;
}

FlowAction readSwipe(const YAML::Node& v) {
    Swipe s;
    Map m(v, "swipe");
    if (YAML::Node n = m.get("frames"); n.IsDefined()) s.frames = frameCount(n);
    YAML::Node from = m.require("from", "swipe");
    s.from = point(from, "from");
    YAML::Node to = m.get("to");
    YAML::Node dir = m.get("direction");
    YAML::Node dist = m.get("distance");
    m.finish("swipe");
    // Equal means that both or neither were given; the end is stated in exactly one way.
    if (to.IsDefined() == dir.IsDefined()) fail(v, "a swipe needs either 'to' or 'direction'");
    if (to.IsDefined()) {
        s.to = point(to, "to");
        return s;
    }
    // Without a distance the swipe is 300 pixels long, so "left" gives a step of (-300, 0). Up is
    // positive y here, so "up" gives (0, 300). The step goes into `by`, an offset from the start,
    // while a stated end goes into `to`.
    const float d = dist.IsDefined() ? static_cast<float>(number(dist, "distance")) : 300.0f;
    const std::string where = text(dir, "direction");
    Vector2 step;
    if (where == "left")
        step = Vector2(-d, 0);
    else if (where == "right")
        step = Vector2(d, 0);
    else if (where == "up")
        step = Vector2(0, d);
    else if (where == "down")
        step = Vector2(0, -d);
    else
        fail(dir, "direction must be left, right, up or down, not " + shown(dir));
    s.by = step;
    return s;
}

// The ad parts of a flow are read in FlowAds.cpp; their mistakes fail here.
template <class Read, class... Args>
auto adsRead(Read read, const YAML::Node& v, Args... args) {
    try {
        return read(v, args...);
    } catch (const FlowAdsSyntaxError& e) {
        // Turned into Fail because that is the type parseFlowText reports with its line; the step
        // and keyword are added there as for any other mistake.
        throw Fail{e.line, e.message};
    }
}

FlowAction readSound(const YAML::Node& v, const std::string&) {
    ExpectSound e;
    Map m(v, "expect_sound");
    if (YAML::Node n = m.get("object"); n.IsDefined()) e.object = text(n, "object");
    if (YAML::Node n = m.get("clip"); n.IsDefined()) e.clip = text(n, "clip");
    e.playing = boolean(m.require("playing", "expect_sound"), "playing");
    YAML::Node loop = m.get("loop"), volume = m.get("volume"), alone = m.get("alone");
    m.finish("expect_sound");
    // These three say how a sound plays, so next to "playing: false" they could never be met.
    // Refusing them shows the mistake when the flow is read.
    if (!e.playing && (loop.IsDefined() || volume.IsDefined() || alone.IsDefined()))
        fail(v, "loop, volume and alone describe a sound that plays (playing: true)");
    if (loop.IsDefined()) e.loop = boolean(loop, "loop");
    if (volume.IsDefined()) e.volume = static_cast<float>(number(volume, "volume"));
    if (alone.IsDefined()) e.alone = boolean(alone, "alone");
    return e;
}

// [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
Color colorOf(const YAML::Node& n) {
    // Alpha starts at 1, so a colour given with three channels is opaque.
    float c[4] = {0, 0, 0, 1};
    if (n.IsSequence() && (n.size() == 3 || n.size() == 4)) {
        for (std::size_t i = 0; i < n.size(); ++i) {
            const double v = number(n[i], "a colour channel");
            if (v < 0 || v > 1) fail(n[i], "a colour channel must be from 0 to 1");
            c[i] = static_cast<float>(v);
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    // In YAML a "#" after a space starts a comment, so the hex form has to be quoted; without
    // quotes the value is null and the message says "nothing".
    const std::string s = n.IsScalar() ? n.Scalar() : "";
    const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                     std::all_of(s.begin() + 1, s.end(),
                                 [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
    if (!hex) fail(n, "color must be [r, g, b, a] from 0 to 1 or \"#RRGGBBAA\", not " + shown(n));
    // Two hex digits a channel: "#FF8000" gives 255, 128 and 0, that is 1, about 0.502 and 0. Its
    // length is 7, so the loop stops at i = 3 and alpha stays 1; with 9 characters the fourth pair
    // is read as alpha. The digits were checked above, so stoi does not throw.
    for (std::size_t i = 0; 1 + 2 * i < s.size(); ++i)
        c[i] = static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
    return Color(c[0], c[1], c[2], c[3]);
}

FlowAction readColor(const YAML::Node& v, const std::string&) {
    ExpectColor e;
    Map m(v, "expect_color");
    e.object = text(m.require("object", "expect_color"), "object");
    YAML::Node color = m.get("color"), alpha = m.get("alpha"), tolerance = m.get("tolerance");
    m.finish("expect_color");
    // The colour and the alpha are stored apart, so a flow can check how transparent an object is
    // without stating its colour.
    if (!color.IsDefined() && !alpha.IsDefined())
        fail(v, "expect_color needs 'color', 'alpha' or both");
    if (color.IsDefined()) e.color = colorOf(color);
    if (alpha.IsDefined()) {
        const double a = number(alpha, "alpha");
        if (a < 0 || a > 1) fail(alpha, "alpha must be from 0 to 1");
        e.alpha = static_cast<float>(a);
    }
    if (tolerance.IsDefined()) {
        const double t = number(tolerance, "tolerance");
        if (t < 0 || t > 1) fail(tolerance, "tolerance must be from 0 to 1");
        e.tolerance = static_cast<float>(t);
    }
    return e;
}

// One reader for both keywords; the keyword in `what` makes the messages name the one the flow
// used.
FlowAction readEnabled(const YAML::Node& v, bool enabled) {
    const std::string what = enabled ? "expect_enabled" : "expect_disabled";
    ExpectEnabled e;
    e.enabled = enabled;
    Map m(v, what);
    e.object = text(m.require("object", what), "object");
    e.component = text(m.require("component", what), "component");
    m.finish(what);
    return e;
}

FlowAction readCount(const YAML::Node& v, const std::string&) {
    ExpectCount e;
    Map m(v, "expect_count");
    YAML::Node name = m.get("name"), tag = m.get("tag");
    // Zero is allowed and expects that there is no such object.
    e.count = integer(m.require("is", "expect_count"), "is");
    if (YAML::Node n = m.get("include_inactive"); n.IsDefined())
        e.includeInactive = boolean(n, "include_inactive");
    m.finish("expect_count");
    if (name.IsDefined() == tag.IsDefined()) fail(v, "expect_count needs either 'name' or 'tag'");
    if (name.IsDefined())
        e.name = text(name, "name");
    else
        e.tag = text(tag, "tag");
    return e;
}

// ---- house ads (flows 60-69)
FlowAction readAdRequest(const YAML::Node& v, const std::string&) {
    RequestAd a;
    Map m(v, "ad_request");
    const std::string kind = text(m.require("kind", "ad_request"), "kind");
    // Built on the first call and kept. A new kind needs its name here and in the message below,
    // which is written out by hand.
    static const std::map<std::string, RequestAd::Kind> kinds = {
        {"banner", RequestAd::Kind::Banner},
        {"interstitial", RequestAd::Kind::Interstitial},
        {"rewarded", RequestAd::Kind::Rewarded},
        {"preload_rewarded", RequestAd::Kind::PreloadRewarded},
        {"page", RequestAd::Kind::Page},
        {"policy_page", RequestAd::Kind::PolicyPage}};
    const auto it = kinds.find(kind);
    if (it == kinds.end())
        fail(v, "kind must be banner, interstitial, rewarded, preload_rewarded, page or "
                "policy_page");
    a.kind = it->second;
    if (YAML::Node n = m.get("placement"); n.IsDefined()) a.placement = integer(n, "placement");
    if (YAML::Node n = m.get("url"); n.IsDefined()) a.url = text(n, "url");
    if (YAML::Node n = m.get("network"); n.IsDefined()) {
        if (text(n, "network") != "Nuestra") fail(n, "only the house network, Nuestra, is asked directly");
        a.houseNetwork = true;
    }
    m.finish("ad_request");
    // Fails in two cases: a page without a url (true == true) and another kind with one (false ==
    // false). text() refuses an empty url, so an empty a.url means that the key was not given.
    if ((a.kind == RequestAd::Kind::Page) == a.url.empty())
        fail(v, "a page request needs 'url', and only it takes one");
    return a;
}

// Each key is optional and is stored only when it is given. The two numbers cannot be negative, as
// integer() starts at 0.
FlowAction readExpectWebView(const YAML::Node& v, const std::string&) {
    ExpectWebView e;
    Map m(v, "expect_web_view");
    if (YAML::Node n = m.get("loaded"); n.IsDefined()) e.loaded = text(n, "loaded");
    if (YAML::Node n = m.get("visible"); n.IsDefined()) e.visible = boolean(n, "visible");
    if (YAML::Node n = m.get("top"); n.IsDefined()) e.top = integer(n, "top");
    if (YAML::Node n = m.get("live"); n.IsDefined()) e.live = integer(n, "live");
    m.finish("expect_web_view");
    return e;
}

// The one list of known actions: readStep finds the reader here and keywordList() takes its names
// from here, so a new action needs just an entry. A reader gets the value after the keyword, or a
// null node when the step is a bare word, and must refuse what it does not understand.
const std::map<std::string, StepReader>& readers() {
    static const std::map<std::string, StepReader> table = {
        {"tap", [](const YAML::Node& v, const std::string&) -> FlowAction { return TapObject{objectName(v, "tap")}; }},
        {"tap_at", [](const YAML::Node& v, const std::string&) -> FlowAction { return TapAt{point(v, "tap_at")}; }},
        {"drag",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             Drag d;
             Map m(v, "drag");
             d.from = point(m.require("from", "drag"), "from");
             d.to = point(m.require("to", "drag"), "to");
             if (YAML::Node n = m.get("frames"); n.IsDefined()) d.frames = frameCount(n);
             if (YAML::Node n = m.get("hold"); n.IsDefined()) d.holdSeconds = stepSeconds(n, "hold");
             m.finish("drag");
             return d;
         }},
        {"pinch", [](const YAML::Node& v, const std::string&) { return readPinch(v, false); }},
        {"spread", [](const YAML::Node& v, const std::string&) { return readPinch(v, true); }},
        {"rotate",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             Rotate r;
             Map m(v, "rotate");
             r.at = point(m.require("at", "rotate"), "at");
             r.degrees = static_cast<float>(number(m.require("degrees", "rotate"), "degrees"));
             if (YAML::Node n = m.get("radius"); n.IsDefined())
                 r.radius = static_cast<float>(number(n, "radius"));
             if (YAML::Node n = m.get("frames"); n.IsDefined()) r.frames = frameCount(n);
             m.finish("rotate");
             if (r.radius <= 0) fail(v, "radius must be positive");
             return r;
         }},
        {"swipe", [](const YAML::Node& v, const std::string&) { return readSwipe(v); }},
        {"ad_request", readAdRequest},          // house ads (flows 60-69)
        {"expect_web_view", readExpectWebView},  // house ads (flows 60-69)
        {"back",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             // A bare "back" and "back:" with nothing after it both arrive as a null node;
             // anything else is a mistake.
             if (!v.IsNull()) fail(v, "back takes no value");
             return Back{};
         }},
        // ---- restart ----
        {"restart",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             if (!v.IsNull()) fail(v, "restart takes no value");
             return Restart{};
         }},
        {"scroll",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             Scroll s;
             Map m(v, "scroll");
             s.object = text(m.require("object", "scroll"), "object");
             if (YAML::Node n = m.get("amount"); n.IsDefined())
                 s.amount = static_cast<float>(number(n, "amount"));
             m.finish("scroll");
             return s;
         }},
        {"wait",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             Wait w;
             // A value that is not a mapping is a number of seconds, so "wait: 1.5" waits that
             // long. Zero seconds is accepted, while a count of frames starts at 1.
             if (!v.IsMap()) {
                 w.seconds = stepSeconds(v, "wait");
                 return w;
             }
             Map m(v, "wait");
             YAML::Node s = m.get("seconds"), f = m.get("frames");
             m.finish("wait");
             if (s.IsDefined() == f.IsDefined()) fail(v, "wait needs either 'seconds' or 'frames'");
             if (s.IsDefined())
                 w.seconds = stepSeconds(s, "seconds");
             else
                 w.frames = frameCount(f);
             return w;
         }},
        {"set_stored",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             SetStored s;
             Map m(v, "set_stored");
             s.key = text(m.require("key", "set_stored"), "key");
             // Read with the same rules as the entries under 'stored': 5 is a number, "5" a text,
             // and {data: PATH} a file of the run.
             s.value = value(m.require("value", "set_stored"), "value");
             if (YAML::Node n = m.get("flush"); n.IsDefined()) s.flush = boolean(n, "flush");
             m.finish("set_stored");
             return s;
         }},
        {"activate",
         [](const YAML::Node& v, const std::string&) -> FlowAction { return Activate{objectName(v, "activate")}; }},
        {"screenshot",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             std::string file = insidePath(v, "screenshot");
             // "menu" becomes "menu.png" and "menu.v2" becomes "menu.v2.png". The comparison minds
             // case, so "menu.PNG" becomes "menu.PNG.png".
             if (fs::path(file).extension() != ".png") file += ".png";
             return Screenshot{file};
         }},
        {"expect_scene",
         [](const YAML::Node& v, const std::string&) -> FlowAction { return ExpectScene{text(v, "expect_scene")}; }},
        {"expect_active",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             return ExpectActive{objectName(v, "expect_active"), true};
         }},
        {"expect_inactive",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             return ExpectActive{objectName(v, "expect_inactive"), false};
         }},
        {"expect_text",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             ExpectText e;
             Map m(v, "expect_text");
             e.object = text(m.require("object", "expect_text"), "object");
             YAML::Node is = m.get("is"), contains = m.get("contains");
             m.finish("expect_text");
             if (is.IsDefined() == contains.IsDefined())
                 fail(v, "expect_text needs either 'is' or 'contains'");
             // An empty text is a fair thing to expect: read the scalar as it is.
             const YAML::Node& t = is.IsDefined() ? is : contains;
             if (!t.IsScalar() && !t.IsNull())
                 fail(t, "the expected text must be a text, not " + shown(t));
             // "is:" with nothing after it is a null node and means the empty text, the same as a
             // quoted empty one.
             e.text = t.IsNull() ? "" : t.Scalar();
             e.contains = contains.IsDefined();
             return e;
         }},
        {"expect_interactable",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             return ExpectInteractable{objectName(v, "expect_interactable"), true};
         }},
        {"expect_not_interactable",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             return ExpectInteractable{objectName(v, "expect_not_interactable"), false};
         }},
        {"expect_stored",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             ExpectStored e;
             Map m(v, "expect_stored");
             e.key = text(m.require("key", "expect_stored"), "key");
             // The words passed as the name double as a hint: the message reads "expect_stored
             // (in: memory or in: storage) needs 'in'". There is no default, so each flow says
             // which of the two it means.
             YAML::Node in = m.require("in", "expect_stored (in: memory or in: storage)");
             YAML::Node val = m.get("value"), absent = m.get("absent");
             m.finish("expect_stored");
             const std::string where = text(in, "in");
             if (where != "memory" && where != "storage")
                 fail(in,
                      "in must be memory (what the app reads now) or storage (what was flushed), "
                      "not " +
                          shown(in));
             e.flushed = where == "storage";
             // Exactly one of the two must be there, and 'absent' must be true: "absent: false"
             // would say that an entry exists without saying its value. With "absent: true"
             // e.value stays as it was made.
             if (val.IsDefined() == absent.IsDefined())
                 fail(v, "expect_stored needs either 'value' or 'absent: true'");
             if (val.IsDefined())
                 e.value = value(val, "value");
             else if (!boolean(absent, "absent"))
                 fail(absent, "say 'value' for an entry that must exist");
             return e;
         }},
        {"expect_log", [](const YAML::Node& v, const std::string&) { return readLog(v, true); }},
        {"expect_no_log", [](const YAML::Node& v, const std::string&) { return readLog(v, false); }},
        {"expect_sprite_size",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             // Makes the same ExpectSprite as expect_sprite below, but demands both sides and
             // takes no texture.
             ExpectSprite e;
             Map m(v, "expect_sprite_size");
             e.object = text(m.require("object", "expect_sprite_size"), "object");
             e.width = integer(m.require("width", "expect_sprite_size"), "width");
             e.height = integer(m.require("height", "expect_sprite_size"), "height");
             m.finish("expect_sprite_size");
             return e;
         }},
        {"expect_sprite",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             ExpectSprite e;
             Map m(v, "expect_sprite");
             e.object = text(m.require("object", "expect_sprite"), "object");
             YAML::Node w = m.get("width"), h = m.get("height"), t = m.get("texture");
             m.finish("expect_sprite");
             // The size counts as a pair, so one side alone is refused. Past this check w speaks
             // for both, which is why the lines below test w alone.
             if (w.IsDefined() != h.IsDefined())
                 fail(v, "expect_sprite needs both 'width' and 'height', or neither");
             if (w.IsDefined()) {
                 e.width = integer(w, "width");
                 e.height = integer(h, "height");
             }
             if (t.IsDefined()) e.texture = text(t, "texture");
             if (!w.IsDefined() && !t.IsDefined())
                 fail(v, "expect_sprite needs 'width' and 'height', or 'texture'");
             return e;
         }},
        {"expect_ad",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             // The flag tells readExpectAd which of the two keywords it reads; expect_no_ad passes
             // false.
             return adsRead(readExpectAd, v, true);
         }},
        {"expect_no_ad",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             return adsRead(readExpectAd, v, false);
         }},
        {"close_ad", [](const YAML::Node& v, const std::string&) -> FlowAction { return adsRead(readCloseAd, v); }},
        {"expect_opened",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             return ExpectOpened{text(v, "expect_opened"), true};
         }},
        {"expect_not_opened",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             return ExpectOpened{text(v, "expect_not_opened"), false};
         }},
        {"expect_clipboard",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             ExpectClipboard e;
             if (!v.IsMap()) {
                 e.text = text(v, "expect_clipboard");
                 return e;
             }
             Map m(v, "expect_clipboard");
             YAML::Node is = m.get("is"), contains = m.get("contains");
             m.finish("expect_clipboard");
             if (is.IsDefined() == contains.IsDefined())
                 fail(v, "expect_clipboard needs either 'is' or 'contains'");
             e.contains = contains.IsDefined();
             // Goes through text(), so an empty text is refused here, unlike in expect_text.
             e.text = text(e.contains ? contains : is, "the clipboard text");
             return e;
         }},
        {"expect_file",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             ExpectFile e;
             // The short form gives the path alone, and the folder and `exists` keep their
             // defaults.
             if (!v.IsMap()) {
                 e.path = insidePath(v, "expect_file");
                 return e;
             }
             Map m(v, "expect_file");
             e.path = insidePath(m.require("path", "expect_file"), "path");
             if (YAML::Node n = m.get("exists"); n.IsDefined()) e.exists = boolean(n, "exists");
             if (YAML::Node n = m.get("in"); n.IsDefined()) e.folder = folderNamed(n);
             m.finish("expect_file");
             return e;
         }},
        {"expect_no_file",
         [](const YAML::Node& v, const std::string&) -> FlowAction {
             ExpectFile e;
             // Set before the value is read, so it holds for the short form as well. The key
             // 'exists' is not asked for, so finish() refuses it and a flow cannot contradict the
             // keyword.
             e.exists = false;
             if (!v.IsMap()) {
                 e.path = insidePath(v, "expect_no_file");
                 return e;
             }
             Map m(v, "expect_no_file");
             e.path = insidePath(m.require("path", "expect_no_file"), "path");
             if (YAML::Node n = m.get("in"); n.IsDefined()) e.folder = folderNamed(n);
             m.finish("expect_no_file");
             return e;
         }},
        {"put_file",
         [](const YAML::Node& v, const std::string& baseDir) -> FlowAction {
             // The one reader in the table that uses baseDir: the file behind 'from' is looked up
             // beside the flow.
             return PutFile{fileToPlace(v, baseDir)};
         }},
        {"expect_sound", readSound},
        {"expect_color", readColor},
        {"expect_enabled",
         [](const YAML::Node& v, const std::string&) { return readEnabled(v, true); }},
        {"expect_disabled",
         [](const YAML::Node& v, const std::string&) { return readEnabled(v, false); }},
        {"expect_count", readCount},
    };
    return table;
}

// The names come out in alphabetical order, as the table is a std::map.
std::string keywordList() {
    std::string s;
    for (const auto& [k, r] : readers()) s += (s.empty() ? "" : ", ") + k;
    return s;
}

// `keyword` is both result and state. It must be empty on entry, or the first action of a mapping
// would count as a second one, and it is filled in before the action's value is read, so a mistake
// in that value is reported with its keyword.
FlowStep readStep(const YAML::Node& n, int number, const std::string& baseDir,
                  std::string& keyword) {
    FlowStep step;
    step.number = number;
    step.line = lineOf(n);
    // Held in optionals and only ever copy-made: assigning one YAML::Node to
    // another merges their whole memory pools, which made reading a long
    // flow quadratic in its steps.
    std::optional<YAML::Node> value, within;
    if (n.IsScalar()) {
        keyword = n.Scalar();
    } else if (n.IsMap()) {
        for (auto it = n.begin(); it != n.end(); ++it) {
            const std::string key = it->first.Scalar();
            if (key == "within") {
                // The mapping is walked by hand and not through Map, as its action key can be any
                // in the table. So the check on a repeated 'within' has to be made here; a
                // repeated action is caught by the test below.
                if (within) fail(it->first, "'within' appears twice");
                within.emplace(it->second);
                continue;
            }
            if (!keyword.empty())
                fail(it->first,
                     "a step holds one action; found '" + keyword + "' and '" + key + "'");
            // 'within' may stand before or after the action, since each key is sorted out by name:
            // the action goes to `value`, and the limit waits in `within` until the action is
            // known.
            keyword = key;
            value.emplace(it->second);
        }
        if (keyword.empty()) fail(n, "a step needs an action (" + keywordList() + ")");
    } else {
        fail(n, "a step must be an action such as 'tap: Start', not " + shown(n));
    }
    auto reader = readers().find(keyword);
    if (reader == readers().end()) {
        fail(n, "unknown action '" + keyword + "' (known: " + keywordList() + ")");
    }
    // A bare word has no value to read. Stopping here gives a clearer message than a reader
    // complaining about a null node.
    if (n.IsScalar() && keyword != "back" && keyword != "restart") fail(n, "'" + keyword + "' needs a value");
    step.keyword = keyword;
    step.action = reader->second(value ? *value : YAML::Node(YAML::NodeType::Null), baseDir);
    if (within) {
        // Checked after the action has been read, because whether a step is an expectation depends
        // on its type. Of the gestures only 'tap' takes a limit; 'tap_at' and the others do not.
        if (!step.isExpectation() && !std::holds_alternative<TapObject>(step.action))
            fail(*within, "'within' applies to expectations and taps, not to '" + keyword + "'");
        step.within = seconds(*within, "'within'");
    }
    return step;
}

// `where` belongs to the caller and outlives a throw: it tells which step was being read when Fail
// or a yaml-cpp exception leaves this function. While the header is read no step is set in it.
Flow readFlow(const YAML::Node& root, const std::string& file, const std::string& baseDir,
              FlowSyntaxError& where) {
    // An empty file ends here too, as yaml-cpp loads it as a null node.
    if (!root.IsMap())
        fail(root, "a flow is a mapping with 'steps' (and optionally device, date, stored ...)");
    Flow flow;
    flow.file = file;
    Map m(root, "the flow");
    if (YAML::Node v = m.get("name"); v.IsDefined()) flow.name = text(v, "name");
    if (YAML::Node v = m.get("device"); v.IsDefined()) readDevice(v, flow.world);
    if (YAML::Node v = m.get("date"); v.IsDefined()) {
        // The parse is used as a check of the form and its result is dropped; the world keeps the
        // text as written. The order of 'date' and 'time_zone' in the file therefore does not
        // matter.
        flow.world.dateTime = text(v, "date");
        if (!FakeWallClock::parseUtc(flow.world.dateTime))
            fail(v, "date must read like 2026-11-14 10:00, not " + shown(v));
    }
    if (YAML::Node v = m.get("time_zone"); v.IsDefined()) flow.world.timeZone = timeZoneNamed(v);
    if (YAML::Node v = m.get("stored"); v.IsDefined()) {
        // The keys are the app's own, so any name is accepted and finish() is not called; Map is
        // here to refuse a key written twice.
        Map entries(v, "stored");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string key = it->first.Scalar();
            flow.world.stored[key] = value(entries.get(key), "stored entry '" + key + "'");
        }
    }
    if (YAML::Node v = m.get("preference_database"); v.IsDefined())
        flow.world.preferenceDatabase = existingPath(v, "preference_database", baseDir);
    if (YAML::Node v = m.get("ad_server"); v.IsDefined()) flow.world.adServer = readAdServer(v);
    if (YAML::Node v = m.get("camera_photo"); v.IsDefined())
        flow.world.cameraPhoto = existingPath(v, "camera_photo", baseDir);
    if (YAML::Node v = m.get("gallery_photo"); v.IsDefined())
        flow.world.galleryPhoto = existingPath(v, "gallery_photo", baseDir);
    // [face services] "camera: none" for a device without a camera.
    if (YAML::Node v = m.get("camera"); v.IsDefined()) {
        const std::string c = text(v, "camera");
        if (c != "none" && c != "present") fail(v, "camera: none or present, not '" + c + "'");
        flow.world.cameraPresent = c == "present";
    }
    if (YAML::Node v = m.get("files"); v.IsDefined()) {
        // "files:" with nothing after it is a null node and not a list, so it fails as well.
        if (!v.IsSequence()) fail(v, "files must be a list of {path, in, text or from}");
        for (const YAML::Node& f : v) flow.world.files.push_back(fileToPlace(f, baseDir));
    }
    if (YAML::Node v = m.get("ad_networks"); v.IsDefined())
        flow.world.adNetworks = adsRead(readFlowAdNetworks, v);
    // The steps are fetched, and finish() run, before any step is read. A misspelt header key is
    // thus reported before a mistake in the steps.
    YAML::Node steps = m.require("steps", "a flow");
    m.finish("the flow");

    if (!steps.IsSequence() || steps.size() == 0)
        fail(steps, "steps must be a list of at least one step");
    int number = 0;
    // The number and the cleared keyword are set before readStep runs, so an error in step 4
    // cannot carry the keyword of step 3. Steps count from 1, as 0 means no step in describe().
    for (const YAML::Node& s : steps) {
        where.step = ++number;
        where.keyword.clear();
        flow.steps.push_back(readStep(s, number, baseDir, where.keyword));
    }
    return flow;
}

}  // namespace

FlowParseResult parseFlowText(std::string_view text, std::string file, std::string baseDir) {
    FlowParseResult result;
    result.error.file = file;
    try {
        const YAML::Node root = YAML::Load(std::string(text));
        // Assigned only once the whole flow has been read: after a mistake result.flow stays as it
        // was made and the error says why. The error object is passed in so that the step is
        // already in it when a catch below adds the line and the message.
        result.flow = readFlow(root, file, baseDir, result.error);
    } catch (const Fail& f) {
        result.error.line = f.line;
        result.error.message = f.message;
    } catch (const YAML::ParserException& e) {
        // The text could not be loaded, so no step had begun and the message must not name one.
        result.error.step = 0;
        result.error.line = e.mark.line >= 0 ? e.mark.line + 1 : 0;
        result.error.message = "not valid YAML: " + e.msg;
    } catch (const YAML::Exception& e) {
        // Step and keyword are left alone, as this can be thrown while a step is being read and
        // then still names it.
        result.error.line = e.mark.line >= 0 ? e.mark.line + 1 : 0;
        result.error.message = std::string("cannot read the flow: ") + e.what();
    }
    return result;
}

FlowParseResult parseFlowFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // On some systems a folder opens as a stream without an error and fails only when it is read,
    // so folders are refused by name. The error code keeps is_directory from throwing.
    if (!in || fs::is_directory(path, ec)) {
        FlowParseResult result;
        result.error.file = path;
        result.error.message = "cannot read the flow file";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Relative files in the flow count from here: "flows/a.yaml" gives "flows", and a bare
    // "a.yaml" has an empty parent, for which "." stands in.
    const fs::path parent = fs::path(path).parent_path();
    return parseFlowText(text.str(), path, parent.empty() ? "." : parent.string());
}

}  // namespace bc
