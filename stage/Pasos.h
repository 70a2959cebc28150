#pragma once
// The dances' choreographies, written here as steps counted in beats: a
// bounce, claps, the disco point, the charleston, a side step, a wave, air
// guitar, a jump, the heart, a sway, the hand roll. Each dance strings its own
// steps along its track's beat from the first beat to the end of its music
// and closes on a pose held to the end of the recording.

#include "stage/Coreografia.h"
#include "stage/Ritmo.h"

namespace bc {

// Dance n (1 to 8) for dancer `bailarin` (0 the centre, 1 and 2 the sides,
// which mirror each other and answer the centre half a bar late in places).
Coreografia coreografiaBaile(int n, int bailarin);
// The splash menu's idle loop: a bounce and a few arm moves on the menu beat,
// `compases` bars long, ending where it starts.
Coreografia coreografiaMenu(int bailarin, int compases);
// The beat a dance counts in: the table for 1 to 8, dance 1's otherwise.
const Ritmo& ritmoBaile(int n);

}  // namespace bc
