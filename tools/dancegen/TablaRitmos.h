#pragma once
// The beat of each dance, read from the songs musicgen composes: what the
// choreographies of the stage count in. `tablaRitmos()` is the text of
// stage/RitmoBailes.h; dancegen writes it there and a test checks the
// committed file still matches the songs.

#include <string>

namespace bc::dancegen {

std::string tablaRitmos();

}  // namespace bc::dancegen
