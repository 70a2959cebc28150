#pragma once
// What a window shows, read back from the X server through a connection of
// its own (apart from the test, whose headers clash with Xlib's macros).

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/image/Color32.h"

namespace bc {

// Opaque colours, rows from the top.
struct Shot {
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    const Color32& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The root window's pixels where `window` is, so whatever lies over it (a web
// view's window) is in the picture too; empty when it is not an X window.
Shot readWindowPixels(SDL_Window* window);

}  // namespace bc
