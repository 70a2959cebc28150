#pragma once
// A choreography: poses keyed on beats, each reached from the one before
// along its easing. Before the first key the first pose holds, after the last
// the last.

#include <vector>

#include "stage/Pose.h"

namespace bc {

enum class Suavizado {
    Lineal,
    Seno,    // eases in and out
    Salida,  // arrives fast and settles
    Rebote,  // overshoots a little and comes back
    Golpe,   // holds, then snaps at the end (a hit on the beat)
};

// 0..1 to 0..1 along the easing (Rebote goes a little past 1).
float suavizar(Suavizado s, float t);

struct Clave {
    double pulso = 0;
    Pose pose;
    Suavizado llegada = Suavizado::Seno;  // how this pose is reached from the last
};

class Coreografia {
  public:
    // Keys must come in order of beat; a key out of order is dropped.
    void agregar(const Clave& clave);
    const std::vector<Clave>& claves() const { return claves_; }
    double ultimoPulso() const { return claves_.empty() ? 0 : claves_.back().pulso; }
    // The pose at `pulso`.
    Pose en(double pulso) const;

  private:
    std::vector<Clave> claves_;
};

}  // namespace bc
