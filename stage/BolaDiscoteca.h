#pragma once
// What hangs over the dancers from the top of the stage on a thin string: a
// mirror ball, or a gold star on the Christmas dances, with glints twinkling
// on it. It hangs far behind the stage and keeps turned towards the camera
// (FuncionRotacion); far enough that the orthographic view barely
// foreshortens it, and drawn the same on its left and right, since facing the
// camera turns it half a turn about the vertical and shows its drawing
// mirrored. Drawn behind the falling snow and the dancers, over the background.

namespace bc {

class Engine;
class GameObject;

inline constexpr float kAlturaBola = 3.9f;  // the centre's height, in the stage's units
inline constexpr float kFondoBola = 40.0f;  // how far behind the stage it hangs

// The object named "BolaDiscoteca", or "EstrellaNavidad" when `navidad`.
GameObject& crearBolaDiscoteca(Engine& engine, bool navidad);

}  // namespace bc
