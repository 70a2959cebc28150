#pragma once
// A dancer's pose, as a choreographer writes it: where the hips go, how the
// torso and head lean, and each limb's angles in degrees. Limb angles count
// outward from hanging straight down (0), so one pose reads the same on both
// sides; 180 holds an arm straight up. Elbows and knees bend outward-in by
// their angle, hands and feet turn at the wrist and ankle.

#include <array>

namespace bc {

struct Extremidad {
    float hombro = 0;  // shoulder or hip
    float codo = 0;    // elbow or knee
    float mano = 0;    // wrist or ankle
};

struct Pose {
    float dx = 0, dy = 0;  // hips, in the dancer's units, over what the legs allow
    float torso = 0;       // lean, counter-clockwise
    float cabeza = 0;      // head tilt, counter-clockwise
    Extremidad brazoI, brazoD, piernaI, piernaD;  // I: the viewer's left, D: right

    // Left for right, and every lean the other way.
    Pose espejo() const;
    // a + (b - a) * t, part by part.
    static Pose mezcla(const Pose& a, const Pose& b, float t);
};

}  // namespace bc
