#pragma once
// The seven skin-tone masks of the face snapshot, lightest (1) to darkest (7):
// "4_ImageEdit/Mascaras/N" under assets/ui.

#include <vector>

#include "tools/artgen/Pictures.h"

namespace artgen {

std::vector<PictureJob> maskPictures();

}  // namespace artgen
