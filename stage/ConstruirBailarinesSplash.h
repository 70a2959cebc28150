#pragma once
// The splash menu's dancers, as one part on its canvas: the stage's three
// characters standing on the bottom of the screen, dancing a short loop on
// the menu music's beat, so the first screen moves.

namespace bc {

class Engine;
class GameObject;

GameObject& construirBailarinesSplash(Engine& engine, GameObject& canvas);

}  // namespace bc
