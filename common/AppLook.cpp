/*
 * Builds menu screens from UI objects: a root canvas first, then child rectangles under it, then
 * the images, texts and buttons added to those rectangles. The picture, text and button builders
 * get their rectangles from caja or cubre, so placement is decided in those two. Every builder
 * hands back a reference to what it made, which the caller can adjust further. Creation order
 * matters among siblings, because the earlier one is drawn underneath.
 */
#include "common/AppLook.h"

#include "common/AjusteFondo.h"
#include "common/AppArt.h"
#include "common/LocalizarImagen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace bc::look {

std::string segunIdioma(Engine& engine, std::string_view es, std::string_view en) {
    return std::string(idiomaEspanol(engine) ? es : en);
}

GameObject& lienzo(Engine& engine, std::string nombre) {
    GameObject& o = createUiObject(engine, std::move(nombre));
    o.addComponent<Canvas>();
    auto& escala = o.addComponent<CanvasScaler>();
    escala.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    escala.referenceResolution = {kAnchoDiseno, kAltoDiseno};
    // Expand scales by the smaller of the two ratios: a 1080 x 2400 screen takes min(1, 1.25) = 1,
    // so the canvas is 1080 x 2400 units and the extra 480 are added in height.
    escala.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    return o;
}

GameObject& caja(Engine& engine, std::string nombre, GameObject& padre, Vector2 pos, Vector2 size,
                 Vector2 anchor) {
    GameObject& o = createUiObject(engine, std::move(nombre), &padre);
    RectTransform* r = o.getComponent<RectTransform>();
    // With both anchors on one point the size delta is the size itself, whatever the parent's
    // size.
    r->setAnchors(anchor, anchor);
    r->setSizeDelta(size);
    r->setAnchoredPosition(pos);
    return o;
}

GameObject& cubre(Engine& engine, std::string nombre, GameObject& padre) {
    GameObject& o = createUiObject(engine, std::move(nombre), &padre);
    RectTransform* r = o.getComponent<RectTransform>();
    r->setAnchors({0, 0}, {1, 1});
    // The anchors already span the parent, so a zero delta makes the rectangle exactly its size
    // and keeps it so when the parent changes.
    r->setSizeDelta({0, 0});
    r->setAnchoredPosition({0, 0});
    return o;
}

Image& imagen(GameObject& objeto, std::shared_ptr<Sprite> sprite, Color color) {
    Image& img = objeto.addComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = color;
    return img;
}

Image& fondo(Engine& engine, GameObject& padre, std::string_view sprite) {
    GameObject& o = cubre(engine, "Fondo", padre);
    Image& img = imagen(o, spriteApp(engine, sprite));
    img.raycastTarget = false;
    // AjusteFondo does nothing without a sprite, so a missing picture leaves the stretched
    // rectangle filled with plain colour.
    if (img.sprite) {
        o.addComponent<AjusteFondo>();
    } else {
        img.color = kMorado;
    }
    return img;
}

Text& texto(Engine& engine, std::string nombre, GameObject& padre, Vector2 pos, Vector2 size,
            std::string contenido, EstiloTexto estilo, Vector2 anchor) {
    GameObject& o = caja(engine, std::move(nombre), padre, pos, size, anchor);
    Text& t = o.addComponent<Text>();
    t.text = std::move(contenido);
    t.font = kFuente;
    t.fontSize = estilo.size;
    t.color = estilo.color;
    t.fontStyle = estilo.negrita ? FontStyle::Bold : FontStyle::Normal;
    t.alignment = estilo.alineado;
    // Taps pass through to whatever lies behind, such as the button that a label sits on.
    t.raycastTarget = false;
    return t;
}

namespace {
// Locked buttons (a menu's first seconds) fade a little rather than grey out.
void colores(Button& b) {
    b.colors.pressedColor = Color(0.86f, 0.86f, 0.86f, 1.0f);
    b.colors.disabledColor = Color(1.0f, 1.0f, 1.0f, 0.8f);
}
}  // namespace

Button& boton(Engine& engine, std::string nombre, GameObject& padre, Vector2 pos, Vector2 size,
              std::string etiqueta, EstiloBoton estilo, Vector2 anchor) {
    // Half the height makes the ends semicircles: a button 160 high gets a radius of 80.
    const float radio = size.y * 0.5f;
    if (estilo.sombra) {
        // Made before the button so that it lies behind it, and a child of padre, so moving or
        // hiding the button alone leaves it in place.
        GameObject& sombra =
            caja(engine, nombre + " sombra", padre, {pos.x, pos.y - 12.0f}, size, anchor);
        Image& s = imagen(sombra, nullptr, kSombra);
        s.cornerRadius = radio;
        s.raycastTarget = false;
    }
    GameObject& o = caja(engine, nombre, padre, pos, size, anchor);
    Image& img = imagen(o, nullptr, estilo.fondo);
    img.cornerRadius = radio;
    Button& b = o.addComponent<Button>();
    colores(b);
    // An empty label creates no text object, so a button without one has no "texto" child to look
    // up.
    if (!etiqueta.empty()) {
        EstiloTexto e;
        e.size = estilo.letra;
        e.color = estilo.etiqueta;
        e.negrita = true;
        texto(engine, nombre + " texto", o, {0, 0}, {size.x - 40.0f, size.y}, std::move(etiqueta),
              e);
    }
    return b;
}

Button& botonIcono(Engine& engine, std::string nombre, GameObject& padre, Vector2 pos,
                   float diametro, std::string_view icono, Color tinte, Vector2 anchor) {
    GameObject& sombra = caja(engine, nombre + " sombra", padre, {pos.x, pos.y - 10.0f},
                              {diametro, diametro}, anchor);
    Image& s = imagen(sombra, nullptr, kSombra);
    s.cornerRadius = diametro * 0.5f;
    s.raycastTarget = false;

    GameObject& o = caja(engine, nombre, padre, pos, {diametro, diametro}, anchor);
    Image& img = imagen(o, nullptr, kBlanco);
    img.cornerRadius = diametro * 0.5f;
    Button& b = o.addComponent<Button>();
    colores(b);
    // A square of 0.62 diameters fits inside the circle, whose inscribed square has a side of
    // about 0.71, so the icon's corners stay within the disc.
    GameObject& dibujo =
        caja(engine, nombre + " icono", o, {0, 0}, {diametro * 0.62f, diametro * 0.62f});
    Image& i = imagen(dibujo, spriteApp(engine, icono), tinte);
    i.raycastTarget = false;
    i.preserveAspect = true;
    return b;
}

}  // namespace bc::look
