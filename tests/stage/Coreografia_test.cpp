// The beat the dancers count in, and the choreographies written on it.

#include <gtest/gtest.h>

#include <cmath>

#include "stage/Coreografia.h"
#include "stage/Pasos.h"

namespace bc {
namespace {

TEST(Ritmo, TheBeatAtATimeUndoesTheTimeOfABeatThroughSwingAndSlowing) {
    for (int n = 1; n <= 8; ++n) {
        const Ritmo& r = ritmoBaile(n);
        for (double pulso = 0; pulso < r.pulsoFinal + 4; pulso += 0.37)
            EXPECT_NEAR(r.pulsoEn(r.segundos(pulso)), pulso, 1e-6) << n << " at " << pulso;
    }
    const Ritmo& piano = ritmoBaile(1);
    EXPECT_NEAR(piano.segundos(1) - piano.segundos(0), 60.0 / piano.bpm, 1e-9);
    EXPECT_GT(piano.segundos(0.5), 0.5 * 60.0 / piano.bpm) << "the off-beat swings late";
}

TEST(Coreografia, PosesAreReachedAlongTheirEasingAndHeldOutsideTheKeys) {
    Coreografia c;
    Pose a, b;
    b.torso = 10;
    c.agregar({1, a, Suavizado::Lineal});
    c.agregar({3, b, Suavizado::Lineal});
    c.agregar({2, a, Suavizado::Lineal});  // out of order: dropped
    EXPECT_EQ(c.claves().size(), 2u);
    EXPECT_FLOAT_EQ(c.en(0).torso, 0);
    EXPECT_FLOAT_EQ(c.en(2).torso, 5);
    EXPECT_FLOAT_EQ(c.en(9).torso, 10);
    EXPECT_GT(suavizar(Suavizado::Rebote, 0.8f), 1.0f) << "overshoots";
    EXPECT_FLOAT_EQ(suavizar(Suavizado::Seno, 1), 1);
}

TEST(Coreografia, EveryDanceMovesOnItsBeatsUntilItsMusicEndsThenHolds) {
    for (int n = 1; n <= 8; ++n) {
        const Ritmo& r = ritmoBaile(n);
        Coreografia c = coreografiaBaile(n, 0);
        EXPECT_GT(c.claves().size(), 20u);
        EXPECT_NEAR(c.ultimoPulso(), r.pulsoFinal - 3, 1.01) << "closes as the music does";
        // Keys fall on the beat grid: whole, half or quarter beats.
        for (const Clave& k : c.claves())
            EXPECT_NEAR(std::fmod(k.pulso * 4, 1.0), 0.0, 1e-9) << n << " at " << k.pulso;
        // The dancers at the sides mirror each other.
        Coreografia i = coreografiaBaile(n, 1), d = coreografiaBaile(n, 2);
        EXPECT_FLOAT_EQ(i.en(9).brazoI.hombro, d.en(9).brazoD.hombro);
    }
    // Each dance its own: the four differ at the same beat.
    EXPECT_NE(coreografiaBaile(1, 0).en(10.5).brazoD.hombro,
              coreografiaBaile(2, 0).en(10.5).brazoD.hombro);
}

}  // namespace
}  // namespace bc
