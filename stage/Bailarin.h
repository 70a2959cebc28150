#pragma once
// A dancer: a skeleton of cut-out parts (hips, torso, head with its face,
// arms, hands, legs, feet) that every frame takes the pose its choreography
// holds at the beat its track is sounding. It counts from the moment it woke,
// which is when its scene started the music. Its face is a CaraOvalada tagged
// "Foto".

#include <array>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "stage/ArteBailarin.h"
#include "stage/Coreografia.h"
#include "stage/Ritmo.h"

namespace bc {

class Engine;

class Bailarin : public Component {
  public:
    enum Parte {
        Cadera,
        Torso,
        Cabeza,
        BrazoI,
        AntebrazoI,
        ManoI,
        BrazoD,
        AntebrazoD,
        ManoD,
        MusloI,
        PiernaI,
        PieI,
        MusloD,
        PiernaD,
        PieD,
        kPartes
    };

    std::shared_ptr<const Coreografia> coreografia;
    Ritmo ritmo;
    double bucle = 0;  // beats after which the choreography starts again; 0: never
    std::array<std::weak_ptr<GameObject>, kPartes> partes;

    void awake() override;
    void update() override;

    // Puts the parts in `pose` (the pose at a beat, for tests and stills).
    void posar(const Pose& pose);
    // The beat sounding now.
    double pulsoActual() const;

  private:
    double inicio_ = 0;
};

// A dancer of outfit `v` standing with its feet at `pie` (world units), `escala`
// times the dancer's size, drawn from sorting order `orden` up (it takes seven).
// Under a UI object it is built of UI images instead, drawn in hierarchy order.
Bailarin& crearBailarin(Engine& engine, GameObject* padre, const Vestuario& v, Vector3 pie,
                        float escala, int orden, std::shared_ptr<const Coreografia> coreografia,
                        const Ritmo& ritmo);

}  // namespace bc
