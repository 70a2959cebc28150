#pragma once
// A portrait the project draws itself, so `bailacaras render` works with no
// photo at hand: a smiling cartoon face (skin, hair, eyes, brows, cheeks, a
// mouth) centred on a plain backdrop, the same pixels every run.

#include <memory>

#include "platform/image/Texture.h"

namespace bc {

// A square portrait `size` pixels wide, the face filling about two thirds.
std::shared_ptr<Texture> drawSamplePortrait(int size = 720);

}  // namespace bc
