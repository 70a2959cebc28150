#pragma once
// The face material's holder, as a part of the start-up scene: an object that
// lives for the whole run with a hidden renderer whose material is the face
// material, a cartoon face until the user's snapshot replaces it.

namespace bc {

class Engine;
class MaterialMaster;

MaterialMaster& construirPortadorCara(Engine& engine);

}  // namespace bc
