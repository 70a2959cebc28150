/*
 * Turns poses keyed on beats into a pose for any beat. agregar keeps the beats strictly rising,
 * and en depends on that for its binary search and its division. Between two keys, en eases the
 * fraction of the way covered and mixes the poses field by field.
 */
#include "stage/Coreografia.h"

#include <algorithm>
#include <cmath>

namespace bc {

namespace {
Extremidad mezclaE(const Extremidad& a, const Extremidad& b, float t) {
    return {a.hombro + (b.hombro - a.hombro) * t, a.codo + (b.codo - a.codo) * t,
            a.mano + (b.mano - a.mano) * t};
}
}  // namespace

// Limbs change sides with their angles unchanged, while the sway and the tilts change sign;
// mirroring twice gives back the first pose.
Pose Pose::espejo() const {
    Pose p = *this;
    p.dx = -dx;
    p.torso = -torso;
    p.cabeza = -cabeza;
    std::swap(p.brazoI, p.brazoD);
    std::swap(p.piernaI, p.piernaD);
    return p;
}

// `t` is not clamped, so the overshoot of Rebote carries a little past `b`.
Pose Pose::mezcla(const Pose& a, const Pose& b, float t) {
    Pose p;
    p.dx = a.dx + (b.dx - a.dx) * t;
    p.dy = a.dy + (b.dy - a.dy) * t;
    p.torso = a.torso + (b.torso - a.torso) * t;
    p.cabeza = a.cabeza + (b.cabeza - a.cabeza) * t;
    p.brazoI = mezclaE(a.brazoI, b.brazoI, t);
    p.brazoD = mezclaE(a.brazoD, b.brazoD, t);
    p.piernaI = mezclaE(a.piernaI, b.piernaI, t);
    p.piernaD = mezclaE(a.piernaD, b.piernaD, t);
    return p;
}

float suavizar(Suavizado s, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (s) {
        case Suavizado::Lineal:
            return t;
        case Suavizado::Seno:
            return 0.5f - 0.5f * std::cos(t * 3.14159265f);
        case Suavizado::Salida:
            return 1.0f - (1.0f - t) * (1.0f - t);
        // Starts at 0 and ends at 1, passing above it on the way: t = 0.5 already gives about
        // 1.09.
        case Suavizado::Rebote: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f, u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Suavizado::Golpe:
            // Holds for the first 60%, then runs Salida over the rest: t = 0.8 gives 0.75.
            return t < 0.6f ? 0.0f : suavizar(Suavizado::Salida, (t - 0.6f) / 0.4f);
    }
    return t;
}

void Coreografia::agregar(const Clave& clave) {
    // An equal beat is dropped too, as it would make en divide by zero.
    if (!claves_.empty() && clave.pulso <= claves_.back().pulso) return;
    claves_.push_back(clave);
}

Pose Coreografia::en(double pulso) const {
    if (claves_.empty()) return {};
    if (pulso <= claves_.front().pulso) return claves_.front().pose;
    if (pulso >= claves_.back().pulso) return claves_.back().pose;
    // The early returns above guarantee a key after the beat and one before it. With keys at 4 and
    // 8, beat 5 gives t = 0.25.
    auto it = std::upper_bound(claves_.begin(), claves_.end(), pulso,
                               [](double p, const Clave& c) { return p < c.pulso; });
    const Clave& b = *it;
    const Clave& a = *(it - 1);
    const float t = static_cast<float>((pulso - a.pulso) / (b.pulso - a.pulso));
    return Pose::mezcla(a.pose, b.pose, suavizar(b.llegada, t));
}

}  // namespace bc
