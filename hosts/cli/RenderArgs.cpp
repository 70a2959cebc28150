/*
 * Turns the words after `render` into a checked RenderArgs, throwing RenderUsageError at the first
 * mistake. The small helpers read the numbers and put the option's name in the message, and the
 * loop picks one for each option. Rules that involve several options wait until the loop has
 * ended, so the order of options does not matter. A repeated option overwrites its earlier value.
 */
#include "hosts/cli/RenderArgs.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "stage/ArteEscenario.h"

namespace bc {

// The limits quoted here are plain text, kept apart from the checks in readRenderArgs: change both
// together. The frame's limit is checked against the size of marcosBaile(), not against the 8
// written here.
const char* const kRenderUsage =
    "usage: bailacaras render [--photo FILE] [--dance N] [--frame N]\n"
    "                         [--auto-fit | --zoom Z --offset X,Y --rotate DEG]\n"
    "                         [--size WxH] [-o OUT.mp4] [--save-face PNG] [--verbose]\n"
    "\n"
    "Runs the app headless, faster than real time, from start-up through the photo\n"
    "screen and the dance choice to a whole dance, and writes the dance's video.\n"
    "\n"
    "  --photo FILE    a PNG or JPEG portrait (default: a sample portrait the app draws)\n"
    "  --dance N       the dance, 1 to 8 (5 to 8 are the Christmas ones; default 1)\n"
    "  --frame N       the picture frame, 1 to 8 (default 1)\n"
    "  --auto-fit      frame the face automatically (the default)\n"
    "  --zoom Z --offset X,Y --rotate DEG   frame it by hand instead: the photo as\n"
    "                  loaded, scaled by Z, moved by X,Y (the face frame is 640 across,\n"
    "                  y up) and turned DEG degrees counter-clockwise\n"
    "  --size WxH      the phone's screen in pixels (default 1080x1920; the video is\n"
    "                  half of it, its shorter side at most 540)\n"
    "  -o OUT.mp4      where the video goes (default baile-N.mp4)\n"
    "  --save-face PNG also write the captured face (the dancers' face texture)\n"
    "  --verbose       print the app's log\n"
    "\n"
    "Exit code: 0 written, 1 failed (photo, recording, output), 2 bad arguments.\n";

namespace {

// Accepts the text only if all of it is a finite number. "12px" stops at 2 of 4 characters and is
// refused, as are "inf" and "nan". std::stod throws on empty text or a value out of range, and the
// catch turns that into nullopt as well.
std::optional<double> number(const std::string& s) {
    try {
        std::size_t end = 0;
        const double v = std::stod(s, &end);
        if (end != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Both limits are included. Because the text is read as a double, "2.0" counts as whole and "2.5"
// does not. The range is checked before the cast, so the conversion to int cannot overflow.
int wholeNumber(const std::string& option, const std::string& s, int min, int max) {
    const std::optional<double> v = number(s);
    if (!v || *v != std::floor(*v) || *v < min || *v > max)
        throw RenderUsageError{option + " wants a whole number from " + std::to_string(min) +
                               " to " + std::to_string(max) + ", not '" + s + "'"};
    return static_cast<int>(*v);
}

// Sets no range; a caller that needs one checks the result, as --zoom does.
float realNumber(const std::string& option, const std::string& s) {
    const std::optional<double> v = number(s);
    if (!v) throw RenderUsageError{option + " wants a number, not '" + s + "'"};
    return static_cast<float>(*v);
}

// "AxB" split at `separator` into two texts.
std::pair<std::string, std::string> pair(const std::string& option, const std::string& v,
                                         char separator, const char* shape) {
    // Splits at the first separator only: "1,2,3" gives "1" and "2,3", and the second part is then
    // refused as a number. An empty half, as in "1080x", is refused the same way.
    const auto at = v.find(separator);
    if (at == std::string::npos)
        throw RenderUsageError{option + " wants " + shape + ", not '" + v + "'"};
    return {v.substr(0, at), v.substr(at + 1)};
}

}  // namespace

RenderArgs readRenderArgs(const std::vector<std::string>& args) {
    RenderArgs r;
    bool autoFit = false, byHand = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves `i` past it, even if it starts with a dash, which lets
        // `--offset -10,5` work. `a` keeps naming the option, so later messages stay right.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw RenderUsageError{a + " wants a value"};
            return args[++i];
        };
        // Does not end the loop: the remaining words are still checked, so `--help --dance 9`
        // throws.
        if (a == "-h" || a == "--help") {
            r.help = true;
        } else if (a == "--photo") {
            r.photo = value();
        } else if (a == "--dance") {
            r.dance = wholeNumber(a, value(), 1, 8);
        } else if (a == "--frame") {
            r.frame = wholeNumber(a, value(), 1, static_cast<int>(marcosBaile().size()));
        } else if (a == "--auto-fit") {
            autoFit = true;
        } else if (a == "--zoom") {
            r.framing.zoom = realNumber(a, value());
            // Checked after narrowing to float, so a value so small that it becomes 0 is refused
            // too.
            if (r.framing.zoom <= 0) throw RenderUsageError{"--zoom wants a number above 0"};
            byHand = true;
        } else if (a == "--offset") {
            const auto [x, y] = pair(a, value(), ',', "X,Y");
            r.framing.offsetX = realNumber(a, x);
            r.framing.offsetY = realNumber(a, y);
            byHand = true;
        } else if (a == "--rotate") {
            r.framing.rotationDegrees = realNumber(a, value());
            byHand = true;
        } else if (a == "--size") {
            const auto [w, h] = pair(a, value(), 'x', "WxH");
            r.screenWidth = wholeNumber(a, w, 64, 4096);
            r.screenHeight = wholeNumber(a, h, 64, 4096);
        } else if (a == "-o" || a == "--out") {
            r.output = value();
        } else if (a == "--save-face") {
            r.saveFace = value();
        } else if (a == "--verbose") {
            r.verbose = true;
        } else {
            // Bare words end up here as well, since a file is only taken after its option.
            throw RenderUsageError{"unknown option '" + a + "'"};
        }
    }
    if (autoFit && byHand)
        throw RenderUsageError{"--auto-fit and --zoom/--offset/--rotate exclude each other"};
    // One manual option is enough to turn automatic framing off; the others then keep their
    // PhotoFraming defaults.
    r.framing.autoFit = !byHand;
    // Needs the final dance number: `--dance 3` without -o gives "baile-3.mp4".
    if (r.output.empty()) r.output = "baile-" + std::to_string(r.dance) + ".mp4";
    return r;
}

}  // namespace bc
