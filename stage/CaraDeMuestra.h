#pragma once
// A cartoon face drawn by code: what the dancers wear before the user has
// framed a face of their own, and what the tests and the contact sheet use.

#include <memory>

#include "platform/image/Texture.h"

namespace bc {

// 256 x 256, a smiling face filling the square (the oval cut-out keeps its middle).
std::shared_ptr<Texture> caraDeMuestra();

}  // namespace bc
