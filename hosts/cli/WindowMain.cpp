// The app in a window: what `bailacaras` with no command (or only options)
// starts. A program of its own, so that the commands never load the window's
// libraries (WebKitGTK, GTK, SDL): a render is a lighter, quicker process.

#include <string>
#include <vector>

#include "hosts/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    return bc::runDesktopApp(std::vector<std::string>(argv + 1, argv + argc));
}
