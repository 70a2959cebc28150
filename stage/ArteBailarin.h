#pragma once
// The dancers' cut-out parts, drawn by code when first asked for and shared by
// every dancer that wears the same outfit: head, torso, upper arm, forearm,
// hand, thigh, shin and foot, each a sprite whose pivot is its joint, in
// dancer units (a dancer stands about 6 units tall). Christmas outfits bring a
// hat. Sizes in dancer units are fixed here; the builder places the joints.

#include <memory>

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace bc {

enum class Prenda { Estrella, Vestido, Rayas, PapaNoel, Elfo, Reno };

struct Vestuario {
    Prenda prenda = Prenda::Estrella;
    Color camisa, pantalon, zapatos, piel, pelo;
};

// The outfit of dancer `bailarin` (0 to 2) in dance n; Christmas dances (5 to
// 8) dress as Santa, an elf and a reindeer sweater.
Vestuario vestuarioDe(int baile, int bailarin);

struct PiezasBailarin {
    std::shared_ptr<Sprite> cabeza, torso, brazo, antebrazo, mano, muslo, pierna, pie, gorro;
};

// The parts of `v`, drawn once per run and outfit.
const PiezasBailarin& piezasDe(const Vestuario& v);

// Dancer geometry, in dancer units.
namespace medidas {
inline constexpr float kMuslo = 1.1f, kPierna = 1.05f, kBrazo = 0.85f, kAntebrazo = 0.8f;
inline constexpr float kTorso = 1.65f, kHombroX = 0.58f, kHombroY = 1.45f, kCaderaX = 0.3f;
inline constexpr float kCuello = 1.6f;  // from the hips to where the head turns
inline constexpr float kCaraAncho = 1.15f, kCaraAlto = 1.4f, kCaraY = 0.92f;  // over the neck
inline constexpr float kPixelesPorUnidad = 60.0f;  // the parts' texture resolution
}  // namespace medidas

}  // namespace bc
