#pragma once
// `bailacaras render`: the app headless on the simulated clock along the main
// road — start-up, the photo screen, framing, capture, the dance choice, the
// dance and its result — and the dance's MP4 written where asked.

#include <string>
#include <vector>

namespace bc {

// `args` are the words after "render". Exit code: 0 done, 1 failed, 2 usage.
int runRenderCommand(const std::vector<std::string>& args);

}  // namespace bc
