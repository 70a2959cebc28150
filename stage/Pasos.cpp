#include "stage/Pasos.h"

#include <functional>
#include <vector>

#include "stage/RitmoBailes.h"

namespace bc {

namespace {

Pose de(float torso, float cabeza, Extremidad bi, Extremidad bd, Extremidad pi, Extremidad pd,
        float dx = 0, float dy = 0) {
    Pose p;
    p.torso = torso;
    p.cabeza = cabeza;
    p.brazoI = bi;
    p.brazoD = bd;
    p.piernaI = pi;
    p.piernaD = pd;
    p.dx = dx;
    p.dy = dy;
    return p;
}

// Legs: straight, a bent plié, one leg lifted out.
constexpr Extremidad kRecta{4, 0, 0};
constexpr Extremidad kFlex{22, -34, 10};
constexpr Extremidad kAbierta{30, -8, 10};
constexpr Extremidad kLevantada{60, -70, 20};

// Arms.
constexpr Extremidad kCaido{12, 10, 0};
constexpr Extremidad kCadera{40, 95, 0};      // hand on the hip
constexpr Extremidad kArriba{165, 5, 0};      // straight up
constexpr Extremidad kV{145, 0, 10};          // up and out
constexpr Extremidad kLado{90, 0, 0};         // out to the side
constexpr Extremidad kCodoArriba{90, 90, 0};  // elbow out, forearm up
constexpr Extremidad kPalma{150, 60, 0};      // hands meeting over the head
constexpr Extremidad kPecho{30, 140, 0};      // hand on the chest
constexpr Extremidad kPunta{-25, 20, 0};      // pointing down across

Pose neutra() {
    return de(0, 0, kCaido, kCaido, kRecta, kRecta);
}

// One step: poses at beat offsets, each with its easing.
struct Tiempo {
    double pulso;
    Pose pose;
    Suavizado llegada = Suavizado::Seno;
};
using Paso = std::vector<Tiempo>;

struct PasoDe {
    Paso claves;
    double pulsos;  // its length: the next step starts after it
};

PasoDe rebote() {  // down on the beat, up on the off-beat, arms pumping
    Pose abajo = de(-4, 6, {35, 80, 0}, {35, 80, 0}, kFlex, kFlex);
    Pose arriba = de(4, -6, {20, 100, 0}, {20, 100, 0}, kRecta, kRecta);
    return {{{0, abajo, Suavizado::Golpe},
             {0.5, arriba, Suavizado::Seno},
             {1, abajo.espejo(), Suavizado::Golpe},
             {1.5, arriba.espejo(), Suavizado::Seno}},
            2};
}

PasoDe palmas() {
    Pose abierta = de(0, 0, kV, kV, kAbierta, kAbierta);
    Pose junta = de(0, 8, kPalma, kPalma, kFlex, kFlex);
    return {{{0, junta, Suavizado::Golpe},
             {0.5, abierta, Suavizado::Seno},
             {1, junta, Suavizado::Golpe},
             {1.5, abierta, Suavizado::Seno}},
            2};
}

PasoDe disco() {  // point up to one side, down to the other
    Pose arriba = de(-10, -12, kCadera, {150, 0, 0}, kRecta, kAbierta, 0.1f);
    Pose abajo = de(8, 10, kCadera, kPunta, kFlex, kRecta, -0.05f);
    return {{{0, arriba, Suavizado::Golpe},
             {1, abajo, Suavizado::Golpe},
             {2, arriba, Suavizado::Golpe},
             {3, abajo, Suavizado::Golpe}},
            4};
}

PasoDe charleston() {  // knees in and out, arms swinging the other way
    Pose a = de(6, -8, {60, 40, 20}, {20, 20, -20}, {18, -40, 30}, {6, 0, 0});
    Pose b = a.espejo();
    return {{{0, a, Suavizado::Rebote}, {1, b, Suavizado::Rebote}}, 2};
}

PasoDe pasoLateral() {  // two steps to one side, two back
    Pose abierto = de(0, 0, kLado, kLado, kAbierta, kAbierta, 0.25f);
    Pose junto = de(0, 6, kCodoArriba, kCodoArriba, kFlex, kFlex, 0.5f);
    Pose vuelta = de(0, -6, kLado, kLado, kAbierta, kAbierta, 0.25f);
    Pose casa = de(0, 0, kCodoArriba, kCodoArriba, kFlex, kFlex, 0);
    return {{{0, abierto, Suavizado::Salida},
             {1, junto, Suavizado::Salida},
             {2, vuelta, Suavizado::Salida},
             {3, casa, Suavizado::Salida}},
            4};
}

PasoDe ola() {  // the arms wave from one side to the other over the head
    Pose a = de(-8, -6, {100, 40, 30}, {160, -30, -20}, kRecta, kFlex);
    Pose b = a.espejo();
    return {{{0, a, Suavizado::Seno}, {2, b, Suavizado::Seno}}, 4};
}

PasoDe guitarra() {  // air guitar and a nod on every beat
    Pose rasgueo = de(-6, -18, {70, 70, 0}, {40, -30, 0}, kAbierta, kAbierta);
    Pose arriba = de(-2, 12, {75, 60, 0}, {60, 10, 0}, kFlex, kFlex);
    return {{{0, rasgueo, Suavizado::Golpe},
             {0.5, arriba, Suavizado::Seno},
             {1, rasgueo, Suavizado::Golpe},
             {1.5, arriba, Suavizado::Seno}},
            2};
}

PasoDe salto() {  // crouch, jump with the arms up, land
    Pose agachado = de(0, 10, {30, 60, 0}, {30, 60, 0}, {30, -60, 20}, {30, -60, 20});
    Pose aire = de(0, -8, kV, kV, {20, -20, 10}, {20, -20, 10}, 0, 0.45f);
    return {{{0, agachado, Suavizado::Seno},
             {1, aire, Suavizado::Salida},
             {1.75, agachado, Suavizado::Seno}},
            2};
}

PasoDe corazon() {  // hands on the heart, swaying
    Pose a = de(8, 12, kPecho, kPecho, kFlex, kRecta, -0.1f);
    Pose b = de(-8, -12, kPecho, {120, 40, 0}, kRecta, kFlex, 0.1f);
    return {{{0, a, Suavizado::Seno}, {2, b, Suavizado::Seno}}, 4};
}

PasoDe balanceo() {  // slow sway with the arms up
    Pose a = de(10, 8, kV, {150, 20, 0}, kRecta, kAbierta, -0.12f);
    Pose b = a.espejo();
    return {{{0, a, Suavizado::Seno}, {2, b, Suavizado::Seno}}, 4};
}

PasoDe molinillo() {  // the hands roll over each other in front of the chest
    Pose a = de(4, 6, {50, 110, 0}, {35, 120, 0}, kFlex, kFlex);
    Pose b = de(-4, -6, {35, 120, 0}, {50, 110, 0}, kRecta, kRecta);
    return {{{0, a, Suavizado::Lineal},
             {0.5, b, Suavizado::Lineal},
             {1, a, Suavizado::Lineal},
             {1.5, b, Suavizado::Lineal}},
            2};
}

Pose cierre() {
    return de(0, 0, kV, kV, kAbierta, kAbierta);
}

using Hacer = PasoDe (*)();

// A dance: its steps in order, each repeated `veces`, over and over until the
// music ends. Dancers at the sides mirror the centre; `canon` steps reach
// them half a bar late.
struct Rutina {
    struct Uso {
        Hacer paso;
        int veces;
        bool canon;
    };
    std::vector<Uso> usos;
};

Rutina rutinaDe(int n) {
    switch (n) {
        case 1:  // swing piano
            return {{{charleston, 4, false},
                     {molinillo, 2, true},
                     {pasoLateral, 2, false},
                     {palmas, 2, true},
                     {ola, 1, false}}};
        case 2:  // party
            return {{{rebote, 2, false},
                     {palmas, 2, true},
                     {disco, 2, false},
                     {salto, 2, true},
                     {pasoLateral, 1, false}}};
        case 3:  // rock
            return {{{guitarra, 4, false},
                     {salto, 2, true},
                     {rebote, 2, false},
                     {guitarra, 2, true},
                     {disco, 1, false}}};
        case 4:  // love song
            return {{{balanceo, 2, false},
                     {corazon, 2, true},
                     {pasoLateral, 2, false},
                     {ola, 2, true}}};
        case 5:  // Christmas piano
            return {{{pasoLateral, 1, false},
                     {charleston, 4, true},
                     {palmas, 2, false},
                     {molinillo, 2, true},
                     {salto, 1, false}}};
        case 6:  // Christmas party
            return {{{palmas, 2, false},
                     {rebote, 2, true},
                     {salto, 2, false},
                     {disco, 2, true},
                     {molinillo, 2, false}}};
        case 7:  // Christmas rock
            return {
                {{rebote, 2, false}, {guitarra, 4, true}, {palmas, 2, false}, {salto, 2, true}}};
        case 8:  // Christmas love
            return {{{corazon, 2, false},
                     {balanceo, 2, true},
                     {ola, 2, false},
                     {pasoLateral, 1, true}}};
        default:
            return rutinaDe(1);
    }
}

void agregarPaso(Coreografia& c, const PasoDe& paso, double inicio, bool espejo) {
    for (const Tiempo& t : paso.claves)
        c.agregar({inicio + t.pulso, espejo ? t.pose.espejo() : t.pose, t.llegada});
}

Coreografia componer(const Rutina& rutina, double desde, double hasta, int bailarin,
                     int pulsosPorCompas) {
    Coreografia c;
    c.agregar({0, neutra(), Suavizado::Seno});
    const bool espejo = bailarin == 2;
    double pulso = desde;
    for (std::size_t i = 0; pulso < hasta; i = (i + 1) % rutina.usos.size()) {
        const Rutina::Uso& uso = rutina.usos[i];
        const PasoDe paso = uso.paso();
        const double retraso = (uso.canon && bailarin != 0) ? pulsosPorCompas / 2.0 : 0;
        for (int v = 0; v < uso.veces && pulso < hasta; ++v) {
            agregarPaso(c, paso, pulso + retraso, espejo);
            pulso += paso.pulsos;
        }
    }
    c.agregar({hasta + 1, cierre(), Suavizado::Rebote});
    return c;
}

}  // namespace

const Ritmo& ritmoBaile(int n) {
    return kRitmoBailes[static_cast<std::size_t>((n >= 1 && n <= 8) ? n - 1 : 0)];
}

Coreografia coreografiaBaile(int n, int bailarin) {
    const Ritmo& ritmo = ritmoBaile(n);
    // The dance starts on the first beat and closes as the music's last chord lands.
    return componer(rutinaDe(n), 1, ritmo.pulsoFinal - 4, bailarin, ritmo.pulsosPorCompas);
}

Coreografia coreografiaMenu(int bailarin, int compases) {
    const Rutina rutina{{{rebote, 2, false}, {palmas, 1, true}, {ola, 1, false}}};
    const double fin = compases * 4.0;
    Coreografia c;
    Coreografia cuerpo = componer(rutina, 0, fin - 1, bailarin, 4);
    for (const Clave& k : cuerpo.claves()) {
        if (k.pulso < fin - 1) c.agregar(k);
    }
    c.agregar({fin, c.claves().empty() ? neutra() : c.claves().front().pose, Suavizado::Seno});
    return c;
}

}  // namespace bc
