#pragma once
// The platform services the app asks for: every host must have each of them
// installed before its first frame, whichever kit it runs on.
//
//   requireServices(engine.services());   // throws, naming what is missing
//
// Optional, and not listed (every kit still has them where it can):
// CameraPictureSource (a headless run that draws nothing has none) and
// AudioClipLoader (without one the app runs, silent). Adding a service the app
// needs is one line in the list, and one line in each kit.

#include <string>
#include <vector>

namespace bc {

class Services;

// The names of the required services that `services` lacks, in the list's order.
std::vector<std::string> missingServices(const Services& services);

// Throws std::logic_error "missing platform services: A, B" when any is missing.
void requireServices(const Services& services);

}  // namespace bc
