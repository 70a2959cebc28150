/*
 * Converts between beats and seconds in two stages: swing bends the position within a beat, then
 * the stretches of constant tempo are added up. The way back undoes the stages in the opposite
 * order.
 */
#include "stage/Ritmo.h"

#include <cmath>

namespace bc {

namespace {

// A swung beat moves the off-beat eighth to `swing` of the beat.
double conSwing(double pulso, double swing) {
    // Whole beats stay put; with swing 0.6, beat 2.5 lands on 2 + 0.5 * 1.2 = 2.6.
    const double entero = std::floor(pulso);
    const double f = pulso - entero;
    if (f <= 0.5) return entero + f * (swing / 0.5);
    return entero + swing + (f - 0.5) * ((1.0 - swing) / 0.5);
}

double sinSwing(double pulso, double swing) {
    // Both divisions need a swing strictly between 0 and 1.
    const double entero = std::floor(pulso);
    const double f = pulso - entero;
    if (f <= swing) return entero + f * (0.5 / swing);
    return entero + 0.5 + (f - swing) * (0.5 / (1.0 - swing));
}

}  // namespace

double Ritmo::segundos(double pulso) const {
    const double b = conSwing(pulso, swing);
    double total = 0, desde = 0, factor = 1;
    for (int i = 0; i < cambios; ++i) {
        const CambioTempo& c = tempo[static_cast<std::size_t>(i)];
        // Stopping here relies on `tempo` being in ascending beats. At 120 bpm with factor 0.5
        // from beat 4, beat 6 falls at 2 + 2 = 4 s.
        if (c.pulso >= b) break;
        total += (c.pulso - desde) * 60.0 / (bpm * factor);
        desde = c.pulso;
        factor = c.factor;
    }
    return total + (b - desde) * 60.0 / (bpm * factor);
}

double Ritmo::pulsoEn(double s) const {
    double total = 0, desde = 0, factor = 1;
    for (int i = 0; i < cambios; ++i) {
        const CambioTempo& c = tempo[static_cast<std::size_t>(i)];
        const double hasta = total + (c.pulso - desde) * 60.0 / (bpm * factor);
        if (s < hasta) break;
        total = hasta;
        desde = c.pulso;
        factor = c.factor;
    }
    return sinSwing(desde + (s - total) * bpm * factor / 60.0, swing);
}

}  // namespace bc
