#pragma once
// The desktop program: the app's scenes in a window, from "0_Inicio".
//
// `args` is the command line after the program name (see DesktopArgs.h).
// Returns the exit status: 0 after the window closed (or --help), 2 for bad
// settings or arguments (each printed on standard error), 1 when no window
// could be opened.

#include <string>
#include <vector>

namespace bc {

int runDesktopApp(const std::vector<std::string>& args);

}  // namespace bc
