/*
 * Checks unseenWindowError as a table of requested driver, display presence and driver in use,
 * where an empty result accepts the window and a message refuses it and tells the user how to run
 * without a display.
 */
#include "hosts/desktop/DisplayCheck.h"

#include <gtest/gtest.h>

namespace bc {
namespace {

TEST(DisplayCheck, AWindowNobodySeesIsRefusedUnlessItsDriverWasAskedFor) {
    struct Case {
        const char* requested;
        bool hasDisplay;
        const char* driver;  // "" before SDL starts
        bool refused;
    };
    // A request counts when the driver in use is one of its comma-separated names, whatever the
    // case: "x11,offscreen" covers offscreen, but "offscreenx" does not, and asking for dummy does
    // not excuse offscreen.
    const Case cases[] = {
        // Before SDL starts.
        {"", false, "", true},
        {"", true, "", false},
        {"offscreen", false, "", false},
        {"KMSDRM", false, "", false},
        // The driver SDL settled on.
        {"", true, "x11", false},
        {"", true, "wayland", false},
        {"", true, "offscreen", true},  // DISPLAY names no server it can reach
        {"", false, "dummy", true},
        {"offscreen", false, "offscreen", false},
        {"OFFSCREEN", false, "offscreen", false},
        {"x11,offscreen", false, "offscreen", false},
        {"dummy", false, "dummy", false},
        {"dummy", false, "offscreen", true},
        {"offscreenx", false, "offscreen", true},
    };
    for (const Case& c : cases) {
        const std::string error = unseenWindowError({c.requested, c.hasDisplay}, c.driver);
        EXPECT_EQ(!error.empty(), c.refused) << "SDL_VIDEODRIVER=" << c.requested << " display "
                                             << c.hasDisplay << " driver " << c.driver;
        // Accepted cases have an empty message, so the checks on its text apply to refusals alone.
        if (!c.refused) continue;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_NE(error.find("bailacaras flow"), std::string::npos) << error;
        EXPECT_NE(error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace bc
