#include "face/ConstruirFotoCara.h"

#include "common/AppLook.h"
#include "face/EncuadreAutomatico.h"
#include "face/MoverRotarEscalar.h"
#include "face/OpenGalleryPlugin.h"
#include "face/imgToMaterial.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "stage/ActivarSiguiente1Pj.h"
#include "stage/MaterialMaster.h"

namespace bc {

using namespace look;

namespace {

constexpr Vector2 kCentroArea{0, 120};
// Narrow enough for the 864 design units a 1080 x 2400 phone shows across.
constexpr float kLadoArea = 860.0f;
constexpr float kLadoMarco = 640.0f;

// A camera whose world units are the screen's pixels, so swipes and world
// points read in pixels; the menus' background hides what it draws.
void camaraFoto(Engine& e) {
    GameObject& o = e.createObject("Main Camera");
    o.setTag("MainCamera");
    Camera& cam = o.addComponent<Camera>();
    const Vector2 pantalla = Camera::screenSize();
    cam.orthographic = true;
    cam.orthographicSize = pantalla.y * 0.5f;
    o.transform().setPosition({pantalla.x * 0.5f, pantalla.y * 0.5f, -10.0f});
}

// The face material's holder, when no earlier scene brought one, and the
// renderer whose material becomes the face material. Neither draws.
Renderer& materialesCara(Engine& e) {
    if (!MaterialMaster::instance) {
        GameObject& holder = createQuad(e, "MaterialMaster");
        holder.getComponent<Renderer>()->setEnabled(false);
        holder.addComponent<MaterialMaster>();
    }
    GameObject& cara = createQuad(e, "CaraMaterial");
    Renderer& r = *cara.getComponent<Renderer>();
    r.setEnabled(false);
    return r;
}

void linea(Engine& e, GameObject& padre, const char* nombre, Vector2 pos, Vector2 size, Color c) {
    GameObject& o = caja(e, nombre, padre, pos, size);
    imagen(o, nullptr, c).raycastTarget = false;
}

// The square the snapshot copies, its border the first set of guide lines;
// the second set marks the eye line and the middle.
GameObject& marcoCara(Engine& e, GameObject& area, GameObject*& segundas) {
    GameObject& marco = caja(e, "LineasAjuste", area, {0, 0}, {kLadoMarco, kLadoMarco});
    const float g = 8.0f, m = kLadoMarco * 0.5f;
    linea(e, marco, "Borde arriba", {0, m - g * 0.5f}, {kLadoMarco, g}, kBlanco);
    linea(e, marco, "Borde abajo", {0, -m + g * 0.5f}, {kLadoMarco, g}, kBlanco);
    linea(e, marco, "Borde izquierda", {-m + g * 0.5f, 0}, {g, kLadoMarco}, kBlanco);
    linea(e, marco, "Borde derecha", {m - g * 0.5f, 0}, {g, kLadoMarco}, kBlanco);
    GameObject& guias = caja(e, "LineasAjuste2", area, {0, 0}, {kLadoMarco, kLadoMarco});
    const Color tenue(1, 1, 1, 0.45f);
    linea(e, guias, "Linea ojos", {0, kLadoMarco * 0.12f}, {kLadoMarco * 0.8f, 4}, tenue);
    linea(e, guias, "Linea boca", {0, -kLadoMarco * 0.22f}, {kLadoMarco * 0.4f, 4}, tenue);
    linea(e, guias, "Linea centro", {0, 0}, {4, kLadoMarco * 0.8f}, tenue);
    segundas = &guias;
    return marco;
}

}  // namespace

PiezasFotoCara construirFotoCara(Engine& e, GameObject& canvas, OpcionesFotoCara opciones) {
    camaraFoto(e);
    Renderer& caraMaterial = materialesCara(e);

    GameObject& area = caja(e, "MarcoFoto", canvas, kCentroArea, {kLadoArea, kLadoArea});
    Image& fondoArea = imagen(area, nullptr, Color(1, 1, 1, 0.22f));
    fondoArea.cornerRadius = 60;
    fondoArea.raycastTarget = false;

    // Under the photo view, so a photo covers it once it shows (its dots stop
    // only on the camera and file routes).
    Text& cargando = texto(e, "LoadingText", area, {0, kLadoArea * 0.5f - 65}, {700, 100}, "Loading",
                           {64.0f, kBlanco, true});
    cargando.raycastTarget = false;

    // The photo view: hidden until a photo button is pressed; touches on it
    // reach the gestures.
    GameObject& foto = caja(e, "FotoVista", area, {0, 0}, {kLadoArea, kLadoArea});
    Image& vista = imagen(foto, nullptr, kBlanco);
    foto.setActive(false);

    GameObject* guias = nullptr;
    GameObject& marco = marcoCara(e, area, guias);

    GameObject& control = e.createObject("ControlFoto", &canvas);
    auto& plugin = control.addComponent<OpenGalleryPlugin>();
    plugin.imgNueva = vista.handle<Image>();
    plugin.avisoSinCamara = std::move(opciones.avisoSinCamara);
    auto& mover = control.addComponent<MoverRotarEscalar>();
    mover.Imagen = foto.handle();
    auto& encuadre = control.addComponent<EncuadreAutomatico>();
    encuadre.foto = foto.handle();
    encuadre.marco = marco.handle();
    encuadre.ladoArea = kLadoArea;
    encuadre.escuchar(plugin);

    Button& reinicio = boton(e, "BotonEncuadre", canvas, {0, -400}, {320, 100},
                             segunIdioma(e, "Reencuadrar", "Reset"), kBotonAjuste);
    alPulsar<EncuadreAutomatico>(reinicio, encuadre, [](EncuadreAutomatico& a) { a.ResetEncuadre(); });
    Button& camara = boton(e, "BotonCamara", canvas, {-215, -560}, {400, 140},
                           segunIdioma(e, "Cámara", "Camera"), kBotonSecundario);
    alPulsar<OpenGalleryPlugin>(camara, plugin, [](OpenGalleryPlugin& p) { p.OnClickOpenGalleryCamera(true); });
    Button& galeria = boton(e, "BotonGaleria", canvas, {215, -560}, {400, 140},
                            segunIdioma(e, "Galería", "Gallery"), kBotonSecundario);
    alPulsar<OpenGalleryPlugin>(galeria, plugin, [](OpenGalleryPlugin& p) { p.OnClickOpenGalleryCamera(false); });

    // The capture button sits on the snapshot's object, which switches off
    // once the face is taken.
    GameObject& captura = caja(e, "Captura", canvas, {0, -730}, {600, 170});
    auto& snapshot = captura.addComponent<imgToMaterial>();
    snapshot.caraMaterial = caraMaterial.handle<Renderer>();
    snapshot.lineasAjuste = marco.handle();
    snapshot.lineasAjuste2 = guias->handle();
    snapshot.canvas = canvas.getComponent<Canvas>()->handle<Canvas>();
    Button& capturar = boton(e, "BotonCapturar", captura, {0, 0}, {560, 150},
                             segunIdioma(e, "Capturar", "Capture"), kBotonPrincipal);
    alPulsar<imgToMaterial>(capturar, snapshot, [](imgToMaterial& s) { s.TakeScreenshot(); });

    GameObject& grupoSiguiente = caja(e, "GrupoSiguiente", canvas, {0, -870}, {640, 180});
    Button& siguiente = boton(e, "BotonSiguiente", grupoSiguiente, {0, 0}, {560, 140},
                              segunIdioma(e, "Siguiente", "Next"), kBotonPrincipal);
    grupoSiguiente.setActive(false);
    auto& activar = control.addComponent<ActivarSiguiente1Pj>();
    activar.boton = grupoSiguiente.handle();
    return {cargando, siguiente};
}

}  // namespace bc
