#include "hosts/cli/RenderRoad.h"

namespace bc {

// The photo screen has no photo route nor framing yet, and there is no face
// material yet: every piece is empty and the road skips it.
RenderRoad renderRoad() {
    return {};
}

}  // namespace bc
