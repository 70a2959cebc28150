#pragma once
// The arguments of `bailacaras render`, read and checked before anything runs.

#include <string>
#include <vector>

#include "hosts/cli/RenderRoad.h"

namespace bc {

struct RenderArgs {
    std::string photo;  // empty: the sample portrait
    int dance = 1;      // 1 to 8
    int frame = 1;      // from 1
    PhotoFraming framing;
    int screenWidth = 1080, screenHeight = 1920;  // the phone's
    std::string output;                           // never empty once read
    std::string saveFace;                         // where the captured face goes as a PNG; empty: nowhere
    bool verbose = false;
    bool help = false;
};

// A mistake in the arguments, said in one line.
struct RenderUsageError {
    std::string message;
};

// Throws RenderUsageError.
RenderArgs readRenderArgs(const std::vector<std::string>& args);

extern const char* const kRenderUsage;

}  // namespace bc
