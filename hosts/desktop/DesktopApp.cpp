/*
 * Turns the command line into host options, opens the window and runs the app until it closes,
 * mapping each outcome to an exit status.
 */
#include "hosts/desktop/DesktopApp.h"

#include <cstdio>

#include "app/AppScenes.h"
#include "app/TextosApp.h"
#include "hosts/desktop/DesktopArgs.h"
#include "hosts/desktop/DesktopHost.h"
#include "platform/device/DesktopDeviceInfo.h"

namespace bc {

int runDesktopApp(const std::vector<std::string>& args) {
    DesktopArgs parsed = parseDesktopArgs(args, desktopSettingsFile({}));
    // Mistakes come before help: a bad argument next to --help prints the errors and returns 2.
    if (!parsed.ok()) {
        for (const std::string& e : parsed.errors)
            std::fprintf(stderr, "bailacaras: %s\n", e.c_str());
        return 2;
    }
    if (parsed.help) {
        std::fputs(desktopUsage(), stdout);
        return 0;
    }
    DesktopHostOptions options;
    options.settings = parsed.settings;
    options.width = parsed.width;
    options.height = parsed.height;
    options.title = std::string(nombreApp(DesktopDeviceInfo().systemLanguage()));
    options.icon = "ui/icono_app";
    options.registerScenes = registerAppScenes;
    options.startScene = "0_Inicio";
    DesktopHost host(std::move(options));
    // The constructor reports failure through ok(), covering the window, the services and the
    // start scene.
    if (!host.ok()) {
        std::fprintf(stderr, "bailacaras: %s\n", host.error().c_str());
        return 1;
    }
    return host.run();
}

}  // namespace bc
