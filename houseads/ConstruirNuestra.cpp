#include "houseads/ConstruirNuestra.h"

#include "common/AppLook.h"
#include "houseads/QorNuestraController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace bc {

namespace {

// Over every screen of the app: the close buttons sit on the strip the
// full-screen page leaves at the top.
constexpr int kOrdenSobreTodo = 1000;

// A cross of two bars, drawn with pictures only, so that the first text in a
// close button's hierarchy is the countdown's.
void aspa(Engine& engine, GameObject& boton) {
    GameObject& o = look::cubre(engine, "Aspa", boton);
    for (float giro : {45.0f, -45.0f}) {
        GameObject& barra = look::caja(engine, "Barra", o, {0, 0}, {0, 0});
        RectTransform* r = barra.getComponent<RectTransform>();
        r->setAnchors({0.15f, 0.45f}, {0.85f, 0.55f});
        barra.transform().setLocalEulerAngles({0, 0, giro});
        look::imagen(barra, nullptr, look::kTinta).raycastTarget = false;
    }
}

// A close button anchored at the top-left corner with its pivot on its left
// edge: ajustarBotonCerrar's figures then put it flush with the right edge,
// centred on the top strip.
Button& botonCerrar(Engine& engine, std::string nombre, GameObject& padre) {
    GameObject& o =
        look::caja(engine, std::move(nombre), padre, {0, 0}, {120, 120}, look::kArribaIzquierda);
    o.getComponent<RectTransform>()->setPivot({0.0f, 0.5f});
    look::imagen(o, nullptr, look::kBlanco).cornerRadius = 60.0f;
    Button& b = o.addComponent<Button>();
    aspa(engine, o);
    return b;
}

}  // namespace

QorNuestraController& construirNuestra(Engine& engine) {
    GameObject& raiz = look::lienzo(engine, "QorNuestraController");
    // Canvas units are screen pixels: the close buttons are laid out in pixels.
    raiz.getComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    raiz.getComponent<Canvas>()->sortingOrder = kOrdenSobreTodo;
    QorNuestraController& nuestra = raiz.addComponent<QorNuestraController>();

    // 0: the full-screen container, shown while a page or interstitial is open.
    GameObject& completa = look::cubre(engine, "PantallaCompleta", raiz);
    look::cubre(engine, "Vistas", completa);
    Button& cerrarInter = botonCerrar(engine, "BotonCerrarInterstitial", completa);
    look::alPulsar<QorNuestraController>(cerrarInter, nuestra,
                                         [](QorNuestraController& c) { c.clickCerrarInter(); });
    completa.setActive(false);

    // 1: the banner holder.
    look::cubre(engine, "Banner", raiz);

    // 2: the rewarded container, its close button and the countdown on it.
    GameObject& premio = look::cubre(engine, "Incentivado", raiz);
    look::cubre(engine, "Vistas", premio);
    Button& cerrarPremio = botonCerrar(engine, "BotonCerrarIncentivado", premio);
    look::alPulsar<QorNuestraController>(
        cerrarPremio, nuestra, [](QorNuestraController& c) { c.clickCerrarIncentivado(); });
    GameObject& contador = look::cubre(engine, "Contador", cerrarPremio.gameObject());
    look::imagen(contador, nullptr, look::kRojo).cornerRadius = 60.0f;
    look::EstiloTexto estilo;
    estilo.size = 32.0f;
    estilo.color = look::kBlanco;
    estilo.negrita = true;
    Text& texto = look::texto(engine, "ContadorTexto", contador, {0, 0}, {120, 120}, "22", estilo);
    texto.getComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
    texto.getComponent<RectTransform>()->setSizeDelta({0, 0});
    texto.raycastTarget = false;
    contador.setActive(false);
    premio.setActive(false);
    return nuestra;
}

}  // namespace bc
