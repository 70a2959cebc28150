#pragma once
// The beat of a track: its tempo, the beats from which it slows down, its
// swing and the beat its music ends on. The choreographies are written in
// beats; a dancer asks which beat of its track is sounding now.

#include <array>

namespace bc {

struct CambioTempo {
    double pulso = 0;   // from this beat on ...
    double factor = 1;  // ... the tempo is bpm * factor
};

struct Ritmo {
    double bpm = 120;
    int pulsosPorCompas = 4;
    double swing = 0.5;  // where the off-beat eighth falls within a beat
    double pulsoFinal = 0;
    int cambios = 0;  // how many of `tempo` are used
    std::array<CambioTempo, 3> tempo{};

    // Seconds from the track's beginning to `pulso`, through swing and tempo.
    double segundos(double pulso) const;
    // The beat sounding `segundos` after the track began (the inverse).
    double pulsoEn(double segundos) const;
};

}  // namespace bc
