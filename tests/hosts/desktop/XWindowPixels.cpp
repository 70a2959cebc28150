/*
 * Copies the part of the X root window that a given SDL window occupies into a Shot, converting
 * each pixel through the image's colour masks; a failure on the way returns the Shot empty, with
 * width 0.
 */
#include "tests/hosts/desktop/XWindowPixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace bc {

Shot readWindowPixels(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL needs the caller's version filled in before it will fill the rest of the struct.
    SDL_VERSION(&info.version);
    Shot shot;
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return shot;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return shot;
    const ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    int x = 0, y = 0;
    ::Window child;
    // Finds the window's top left corner in root coordinates, since the position in its attributes
    // is relative to its parent.
    XTranslateCoordinates(display, info.info.x11.window, root, 0, 0, &x, &y, &child);
    XImage* image = XGetImage(display, root, x, y, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image) {
        shot.width = attributes.width;
        shot.height = attributes.height;
        shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
        // Shifts mask and pixel together until the mask starts at bit 0: pixel 0x123456 with mask
        // 0x00FF00 gives 0x34. A zero mask gives 0.
        auto channel = [](unsigned long pixel, unsigned long mask) {
            while (mask && !(mask & 1)) mask >>= 1, pixel >>= 1;
            return static_cast<std::uint8_t>(pixel & mask);
        };
        for (int row = 0; row < shot.height; ++row) {
            for (int col = 0; col < shot.width; ++col) {
                const unsigned long p = XGetPixel(image, col, row);
                shot.pixels[static_cast<std::size_t>(row) * shot.width + col] =
                    Color32(channel(p, image->red_mask), channel(p, image->green_mask),
                            channel(p, image->blue_mask), 255);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return shot;
}

}  // namespace bc
