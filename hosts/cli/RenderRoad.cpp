#include "hosts/cli/RenderRoad.h"

namespace bc {

// The photo scene has no photo route nor framing yet and there is no face
// material yet: every piece is empty and the road skips it.
RenderRoad caminoDeRender() {
    return {};
}

}  // namespace bc
