#pragma once
// Whether the window will be seen. With no display SDL falls back to video
// drivers that draw nowhere ("offscreen", "dummy"), and the app would run unseen
// and forever; those drivers are for whoever asks for them by name.

#include <string>
#include <string_view>

namespace bc {

struct DisplayEnvironment {
    std::string_view requestedDriver;  // SDL_VIDEODRIVER: empty, a name or a comma list
    bool hasDisplay = false;           // DISPLAY or WAYLAND_DISPLAY is set
};

// The environment of this process.
DisplayEnvironment processDisplayEnvironment();

// True for SDL's video drivers that show nothing on any screen.
bool drawsNowhere(std::string_view driver);

// Empty when the window will be seen or its driver was asked for by name;
// otherwise the one line that says so and how to run the app without a
// display. Before SDL starts (no `driver` yet): refused when there is neither a
// display nor a driver asked for (a console's KMSDRM is there for the asking:
// SDL_VIDEODRIVER=KMSDRM). Once SDL chose `driver`: refused when it draws
// nowhere and was not asked for.
std::string unseenWindowError(const DisplayEnvironment& env, std::string_view driver = {});

}  // namespace bc
