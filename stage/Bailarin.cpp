/*
 * Builds a dancer as a tree of joints and turns them every frame to match a choreography.
 * crearBailarin makes the joints, hangs the pictures on them and stores weak handles to the moving
 * ones in partes. From then on update turns the engine's clock into a beat, asks the choreography
 * for the pose at that beat and hands it to posar, which writes the joints' transforms. Limbs are
 * nested, so each angle is relative to the parent joint. The same skeleton serves world sprites
 * and UI images.
 */
#include "stage/Bailarin.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "stage/CaraDeMuestra.h"
#include "stage/CaraOvalada.h"

namespace bc {

namespace {

using namespace medidas;
constexpr float kAltoPie = 0.2f;

float coseno(float grados) {
    return std::cos(grados * 3.14159265f / 180.0f);
}

// How high a leg holds the hips with its thigh out `e.hombro` and the knee bent `e.codo`.
float alturaPierna(const Extremidad& e) {
    // The knee angle adds to the thigh's. Straight legs give 1.1 + 1.05 + 0.2 = 2.35; a thigh at
    // 30 with the knee at -60 gives about 0.95 + 0.91 + 0.2 = 2.06, so the hips sink as the leg
    // bends.
    return kMuslo * coseno(e.hombro) + kPierna * coseno(e.hombro + e.codo) + kAltoPie;
}

// Sets the angle outright, so turns don't add up from frame to frame. A part that no longer exists
// is skipped.
void girar(const std::weak_ptr<GameObject>& parte, float grados) {
    if (auto o = parte.lock()) o->transform().setLocalRotation(Quaternion::euler(0, 0, grados));
}

}  // namespace

// The start time has to be stored before update, which counts beats from it. Posing here spares
// the dancer a moment in its rest position.
void Bailarin::awake() {
    inicio_ = engine().time().timeExact();
    update();
}

double Bailarin::pulsoActual() const {
    double pulso = ritmo.pulsoEn(engine().time().timeExact() - inicio_);
    // With bucle = 32, beat 33.5 becomes 1.5.
    if (bucle > 0) pulso = std::fmod(pulso, bucle);
    return pulso;
}

void Bailarin::update() {
    // crearBailarin assigns coreografia only after adding the component; without one the dancer
    // keeps its current pose.
    if (coreografia) posar(coreografia->en(pulsoActual()));
}

void Bailarin::posar(const Pose& p) {
    // The standing leg carries the hips; a jump lifts them further.
    const float alto = std::max(alturaPierna(p.piernaI), alturaPierna(p.piernaD));
    // A negative dy counts as 0, so a pose can't push the standing foot through the floor; only
    // bent legs lower the hips.
    if (auto cadera = partes[Cadera].lock())
        cadera->transform().setLocalPosition({p.dx, alto + std::max(0.0f, p.dy), 0});
    girar(partes[Torso], p.torso);
    // The head hangs from the torso and undoes half its lean: with the torso at 20 and p.cabeza at
    // 0, it turns -10 locally and ends up leaning 10.
    girar(partes[Cabeza], p.cabeza - p.torso * 0.5f);
    // The viewer's left limbs turn outward clockwise, the right ones counter-clockwise.
    auto brazo = [&](Parte a, Parte b, Parte c, const Extremidad& e, float lado) {
        girar(partes[a], lado * e.hombro);
        girar(partes[b], lado * e.codo);
        girar(partes[c], lado * e.mano);
    };
    brazo(BrazoI, AntebrazoI, ManoI, p.brazoI, -1);
    brazo(BrazoD, AntebrazoD, ManoD, p.brazoD, 1);
    // Feet stay near flat: they undo the leg's turn, then take their own.
    auto pierna = [&](Parte a, Parte b, Parte c, const Extremidad& e, float lado) {
        girar(partes[a], lado * e.hombro);
        girar(partes[b], lado * e.codo);
        // The foot inherits both leg angles, so they are subtracted here: thigh 30, knee -60 and
        // e.mano 0 give 30, and 30 - 60 + 30 = 0 leaves the foot flat.
        girar(partes[c], lado * (e.mano - e.hombro - e.codo));
    };
    pierna(MusloI, PiernaI, PieI, p.piernaI, -1);
    pierna(MusloD, PiernaD, PieD, p.piernaD, 1);
}

namespace {

// Builds the skeleton once for either kind of drawing: world sprites (drawn by
// the camera, recorded) or UI images on a canvas (the splash menu's).
class Esqueleto {
  public:
    Esqueleto(Engine& e, bool ui, int orden) : e_(e), ui_(ui), orden_(orden) {}

    GameObject& articulacion(const char* nombre, GameObject& de, Vector3 en) {
        GameObject& o = ui_ ? createUiObject(e_, nombre, &de) : e_.createObject(nombre, &de);
        if (ui_) {
            // A joint is a point: its children hang from its origin.
            auto* r = o.getComponent<RectTransform>();
            r->setSizeDelta({0, 0});
            r->setAnchoredPosition({en.x, en.y});
        } else {
            o.transform().setLocalPosition(en);
        }
        return o;
    }

    // The part's picture at its joint, drawn at `capa` over the dancer's lowest.
    void dibujo(GameObject& junta, const std::shared_ptr<Sprite>& sprite, int capa,
                bool espejo = false) {
        if (!sprite) return;
        if (!ui_) {
            auto& r = junta.addComponent<SpriteRenderer>();
            r.sprite = sprite;
            r.sortingOrder = orden_ + capa;
            r.flipX = espejo;
            return;
        }
        // UI draws in hierarchy order: the picture is the joint's first child.
        GameObject& o = createUiObject(e_, junta.name() + " dibujo", &junta);
        auto* r = o.getComponent<RectTransform>();
        const float px = espejo ? 1.0f - sprite->pivotX() : sprite->pivotX();
        r->setPivot({px, sprite->pivotY()});
        r->setSizeDelta({sprite->worldWidth(), sprite->worldHeight()});
        r->setAnchoredPosition({0, 0});
        if (espejo) o.transform().setLocalScale({-1, 1, 1});
        Image& img = o.addComponent<Image>();
        img.sprite = sprite;
        img.raycastTarget = false;
    }

    bool ui() const { return ui_; }

  private:
    Engine& e_;
    bool ui_;
    // Sorting order of the lowest part; only world sprites use it.
    int orden_;
};

}  // namespace

Bailarin& crearBailarin(Engine& engine, GameObject* padre, const Vestuario& v, Vector3 pie,
                        float escala, int orden, std::shared_ptr<const Coreografia> coreografia,
                        const Ritmo& ritmo) {
    const PiezasBailarin& piezas = piezasDe(v);
    const bool ui = padre && padre->getComponent<RectTransform>();
    Esqueleto esq(engine, ui, orden);
    GameObject& raiz =
        ui ? createUiObject(engine, "Bailarin", padre) : engine.createObject("Bailarin", padre);
    if (ui) {
        raiz.getComponent<RectTransform>()->setSizeDelta({0, 0});
        raiz.getComponent<RectTransform>()->setAnchoredPosition({pie.x, pie.y});
    } else {
        raiz.transform().setLocalPosition(pie);
    }
    // Scaling the root alone lets every joint and picture below it keep plain dancer units.
    raiz.transform().setLocalScale({escala, escala, 1});
    Bailarin& b = raiz.addComponent<Bailarin>();
    b.coreografia = std::move(coreografia);
    b.ritmo = ritmo;

    GameObject& cadera = esq.articulacion("Cadera", raiz, {0, kMuslo + kPierna + kAltoPie, 0});
    b.partes[Bailarin::Cadera] = cadera.handle();
    for (int lado = 0; lado < 2; ++lado) {
        const bool izq = lado == 0;
        GameObject& muslo =
            esq.articulacion(izq ? "MusloI" : "MusloD", cadera, {izq ? -kCaderaX : kCaderaX, 0, 0});
        // Each joint gets its picture before its child joints are made. On a canvas that order
        // decides what is in front, so moving these calls would change the overlaps there, while
        // world sprites go by the layer number.
        esq.dibujo(muslo, piezas.muslo, 0);
        GameObject& pierna = esq.articulacion(izq ? "PiernaI" : "PiernaD", muslo, {0, -kMuslo, 0});
        esq.dibujo(pierna, piezas.pierna, 0);
        GameObject& pieO = esq.articulacion(izq ? "PieI" : "PieD", pierna, {0, -kPierna, 0});
        esq.dibujo(pieO, piezas.pie, 1, izq);
        b.partes[izq ? Bailarin::MusloI : Bailarin::MusloD] = muslo.handle();
        b.partes[izq ? Bailarin::PiernaI : Bailarin::PiernaD] = pierna.handle();
        b.partes[izq ? Bailarin::PieI : Bailarin::PieD] = pieO.handle();
    }
    // The torso's joint coincides with the hips but the legs hang from cadera, so leaning the
    // torso carries the arms and head and leaves the legs alone.
    GameObject& torso = esq.articulacion("Torso", cadera, {0, 0, 0});
    esq.dibujo(torso, piezas.torso, 2);
    b.partes[Bailarin::Torso] = torso.handle();
    for (int lado = 0; lado < 2; ++lado) {
        const bool izq = lado == 0;
        GameObject& brazo = esq.articulacion(izq ? "BrazoI" : "BrazoD", torso,
                                             {izq ? -kHombroX : kHombroX, kHombroY, 0});
        esq.dibujo(brazo, piezas.brazo, 3);
        GameObject& ante =
            esq.articulacion(izq ? "AntebrazoI" : "AntebrazoD", brazo, {0, -kBrazo, 0});
        esq.dibujo(ante, piezas.antebrazo, 3);
        GameObject& mano = esq.articulacion(izq ? "ManoI" : "ManoD", ante, {0, -kAntebrazo, 0});
        esq.dibujo(mano, piezas.mano, 3);
        b.partes[izq ? Bailarin::BrazoI : Bailarin::BrazoD] = brazo.handle();
        b.partes[izq ? Bailarin::AntebrazoI : Bailarin::AntebrazoD] = ante.handle();
        b.partes[izq ? Bailarin::ManoI : Bailarin::ManoD] = mano.handle();
    }
    GameObject& cabeza = esq.articulacion("Cabeza", torso, {0, kCuello, 0});
    esq.dibujo(cabeza, piezas.cabeza, 4);
    b.partes[Bailarin::Cabeza] = cabeza.handle();
    GameObject& cara = esq.articulacion("Cara", cabeza, {0, kCaraY, 0});
    if (ui) {
        // The menu's dancers wear the drawn face, cut out as the stage's faces are.
        static const std::shared_ptr<Sprite> muestra =
            Sprite::wholeTexture(CaraOvalada::recortar(*caraDeMuestra(), 128));
        GameObject& o = createUiObject(engine, "Cara dibujo", &cara);
        // The size comes from the face constants, not the sprite, so the menu face fills the same
        // space as the stage face.
        o.getComponent<RectTransform>()->setSizeDelta({kCaraAncho, kCaraAlto});
        Image& img = o.addComponent<Image>();
        img.sprite = muestra;
        img.raycastTarget = false;
    } else {
        cara.setTag("Foto");
        auto& r = cara.addComponent<CaraOvalada>();
        r.ancho = kCaraAncho;
        r.alto = kCaraAlto;
        // Layer 5 lies between the head at 4 and the hat at 6.
        r.sortingOrder = orden + 5;
    }
    if (piezas.gorro) {
        GameObject& gorro = esq.articulacion("Gorro", cabeza, {0, kCaraY + kCaraAlto * 0.36f, 0});
        esq.dibujo(gorro, piezas.gorro, 6);
    }
    return b;
}

}  // namespace bc
