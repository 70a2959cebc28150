#pragma once
// Every platform service on its real backend, as a desktop runs the app:
// files and the SQLite preference store in the data folder, libcurl, the
// process's locale and the machine's description, the system clock, FFmpeg for
// sound, recordings and movies, the user's videos folder for sharing and the
// gallery, and the clipboard through SDL (its video must be up).
//
//   Services kit;
//   installDesktopKit(kit, engine, {.settings = settings, .screenWidth = w, .screenHeight = h});
//   engine.services().useAll(kit);
//
// The parts that hook into the engine (Input, EventSystem, the renderer as the
// Screen) are the host's own, as with the fakes kit.

#include <functional>
#include <string>

#include "platform/core/Services.h"
#include "platform/settings/Settings.h"
#include "platform/webview/WebKitGtkWebView.h"

namespace bc {

class Engine;

struct DesktopKitOptions {
    Settings settings;  // its assets and data paths, empty for the defaults
    int screenWidth = 540;
    int screenHeight = 960;
    std::string defaultAssetsFolder;  // used when the settings name none
    // Where the window is, for the web views drawn over it.
    std::function<HostWindowPlace()> hostWindow;
};

// Puts every real backend into `kit`, owned by it. The recorders post to
// `engine`'s main-thread queue: empty the kit before the engine goes.
void installDesktopKit(Services& kit, Engine& engine, const DesktopKitOptions& options);

}  // namespace bc
