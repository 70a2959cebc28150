/*
 * Assembles the scene of one dance: camera, background, ball, snow at Christmas, dancers, frame
 * and manager. The camera comes first, as the background and the frame take their size from the
 * main one. Sorting orders set the depth, from the background at -100, through the dancers from 0
 * to 20, to the frame at 100.
 */
#include "stage/ConstruirEscenario.h"

#include <memory>

#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "stage/ArteEscenario.h"
#include "stage/Bailarin.h"
#include "stage/BolaDiscoteca.h"
#include "stage/CubrirVista.h"
#include "stage/GestorBailarines.h"
#include "stage/Nevada.h"
#include "stage/Pasos.h"

namespace bc {

namespace {

void camara(Engine& e) {
    GameObject& o = e.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 0, -10});
    Camera& cam = o.addComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = kAltoEscena * 0.5f;  // the design's 1920 units fill the height
    cam.backgroundColor = Color(0.05f, 0.04f, 0.1f);
    o.addComponent<AudioListener>();  // the scene's ear: what a recording hears
}

// A null sprite is allowed: CubrirVista leaves the object alone until it has one.
GameObject& lamina(Engine& e, const char* nombre, std::shared_ptr<Sprite> sprite, int orden,
                   bool estirar) {
    GameObject& o = e.createObject(nombre);
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.sortingOrder = orden;
    o.addComponent<CubrirVista>().estirar = estirar;
    return o;
}

void bailarines(Engine& e, int n) {
    // Settled before rhythm, steps and costumes are looked up, so all three belong to the same
    // dance.
    const int baile = (n >= 1 && n <= 8) ? n : 1;
    const Ritmo& ritmo = ritmoBaile(baile);
    GameObject& grupo = e.createObject("Bailarines");
    struct Sitio {
        int bailarin;
        Vector3 pie;
        float escala;
        int orden;
    };
    // The sides first, so the centre dancer is drawn over them.
    const Sitio sitios[3] = {{1, {-3.3f, -6.0f, 0}, 1.3f, 0},
                             {2, {3.3f, -6.0f, 0}, 1.3f, 10},
                             {0, {0, -7.4f, 0}, 1.6f, 20}};
    // The centre dancer stands 1.4 lower and at scale 1.6 against 1.3, which makes it look nearer.
    for (const Sitio& s : sitios) {
        auto coreo = std::make_shared<const Coreografia>(coreografiaBaile(baile, s.bailarin));
        crearBailarin(e, &grupo, vestuarioDe(baile, s.bailarin), s.pie, s.escala, s.orden,
                      std::move(coreo), ritmo);
    }
}

}  // namespace

GestorBailarines& construirEscenario(Engine& e, int n) {
    camara(e);
    // Bounded on both sides: a number such as 9, which the dancers take as dance 1, gets neither
    // star nor snow.
    const bool navidad = n >= 5 && n <= 8;
    lamina(e, "Fondo", fondoBaile(n), -100, false);
    crearBolaDiscoteca(e, navidad);
    if (navidad) crearNevada(e, 36, kAnchoEscena * 1.4f, kAltoEscena, -50, 60);
    bailarines(e, n);
    // Starts without a picture, and is stretched so that no border is cropped.
    GameObject& marco = lamina(e, "Marco", nullptr, 100, true);
    marco.setTag("Marco");
    GameObject& gestor = e.createObject("GestorBailarines");
    GestorBailarines& g = gestor.addComponent<GestorBailarines>();
    // The same list from which the choice screen makes its numbered thumbnails.
    g.marcos = marcosBaile();
    return g;
}

}  // namespace bc
