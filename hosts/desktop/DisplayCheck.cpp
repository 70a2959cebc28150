/*
 * Decides whether the window could be seen and, if not, builds the message that refuses to start
 * it. processDisplayEnvironment gathers the variables into one value; unseenWindowError judges
 * only that value and the driver name, without reading the environment itself.
 */
#include "hosts/desktop/DisplayCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace bc {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    // The size test must come first: this form of std::equal reads as many characters of b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// SDL_VIDEODRIVER may list several drivers, tried in turn.
bool requested(std::string_view driver, std::string_view list) {
    // For "x11,dummy" the passes compare "x11", then "dummy"; with no comma left, substr takes the
    // rest and the loop ends.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (sameName(list.substr(0, comma), driver)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// A variable set to the empty string counts as unset.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

// requestedDriver views the environment's own storage, so use it before anything changes
// SDL_VIDEODRIVER.
DisplayEnvironment processDisplayEnvironment() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return {driver ? driver : "", set("DISPLAY") || set("WAYLAND_DISPLAY")};
}

bool drawsNowhere(std::string_view driver) {
    return sameName(driver, "offscreen") || sameName(driver, "dummy");
}

std::string unseenWindowError(const DisplayEnvironment& env, std::string_view driver) {
    const bool seen = driver.empty()
                          ? env.hasDisplay || !env.requestedDriver.empty()
                          : !drawsNowhere(driver) || requested(driver, env.requestedDriver);
    if (seen) return {};
    const std::string why = env.hasDisplay ? "no display SDL can open"
                                           : "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return why +
           ": the window would not be seen. Run the app headless with `bailacaras flow "
           "FILE.yaml --out DIR`, or set SDL_VIDEODRIVER=offscreen to run the window unseen";
}

}  // namespace bc
