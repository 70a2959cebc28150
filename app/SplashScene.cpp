// "0_Splash" (and "Menu"): the splash menu. The festive background with the
// stage folder's dancers dancing on it, the logo (Spanish or English,
// Christmas variants in the season), the ribbon, the start and more-apps
// buttons under a two-second lock, the settings button, and the settings panel
// with share-app, rate us, privacy policy and ad settings.

#include "app/ActivarEnTiempo.h"
#include "app/AppScenes.h"
#include "app/splashScript.h"
#include "common/AppArt.h"
#include "common/AppLook.h"
#include "common/LocalizarImagen.h"
#include "common/LocalizarImagenConFecha.h"
#include "platform/ui/RectTransform.h"
#include "stage/ConstruirBailarinesSplash.h"

namespace bc {

using namespace look;

namespace {

// The menu, hidden while the settings panel is open: the logo, the ribbon, the
// start and more-apps buttons.
struct MenuPrincipal {
    GameObject* raiz;
    Button* empezar;
    Button* masApps;
};

MenuPrincipal menuPrincipal(Engine& e, GameObject& canvas, splashScript& splash) {
    GameObject& menu = cubre(e, "MenuPrincipal", canvas);

    // The logo and its ribbon hang from the top, the buttons keep to the centre.
    GameObject& logo = caja(e, "Logo", menu, {0, -440}, {960, 660}, kArriba);
    Image& logoImagen = imagen(logo, nullptr);
    logoImagen.preserveAspect = true;
    logoImagen.raycastTarget = false;
    auto& fecha = logo.addComponent<LocalizarImagenConFecha>();
    fecha.imEsp = spriteApp(e, "logo_es");
    fecha.imIng = spriteApp(e, "logo_en");
    fecha.imEspNavidad = spriteApp(e, "logo_es_navidad");
    fecha.imIngNavidad = spriteApp(e, "logo_en_navidad");

    GameObject& lema = caja(e, "Lema", menu, {0, -830}, {940, 180}, kArriba);
    Image& lemaImagen = imagen(lema, nullptr);
    lemaImagen.preserveAspect = true;
    lemaImagen.raycastTarget = false;
    auto& idioma = lema.addComponent<LocalizarImagen>();
    idioma.imEsp = spriteApp(e, "lema_es");
    idioma.imIng = spriteApp(e, "lema_en");

    Button& empezar =
        boton(e, "BotonEmpezar", menu, {0, -190}, {660, 200}, segunIdioma(e, "¡Empezar!", "Start!"),
              {kAmarillo, kTinta, 88.0f, true});
    alPulsar<splashScript>(empezar, splash, [](splashScript& s) { s.startPressed(); });
    Button& masApps = boton(e, "BotonMasApps", menu, {0, -420}, {500, 130},
                            segunIdioma(e, "Más apps", "More apps"), kBotonSecundario);
    alPulsar<splashScript>(masApps, splash, [](splashScript& s) { s.moreapps(); });
    return {&menu, &empezar, &masApps};
}

// The floor the dancers dance on, standing on the bottom of every screen.
void suelo(Engine& e, GameObject& canvas) {
    GameObject& o = caja(e, "Suelo", canvas, {0, 280}, {1080, 560}, kAbajo);
    Image& img = imagen(o, spriteApp(e, "splash_suelo"));
    img.preserveAspect = true;
    img.raycastTarget = false;
}

// The settings panel, closed: a card over a veil that keeps taps off the menu,
// with share-app, rate us, privacy policy, ad settings and close.
GameObject& panelAjustes(Engine& e, GameObject& canvas, splashScript& splash) {
    GameObject& panel = cubre(e, "PanelSettings", canvas);
    imagen(panel, nullptr, kVelo);
    GameObject& sombra = caja(e, "Tarjeta sombra", panel, {0, -16}, {860, 1180});
    Image& s = imagen(sombra, nullptr, kSombra);
    s.cornerRadius = 70;
    s.raycastTarget = false;
    GameObject& tarjeta = caja(e, "Tarjeta", panel, {0, 0}, {860, 1180});
    imagen(tarjeta, nullptr, kBlanco).cornerRadius = 70;
    texto(e, "Titulo", tarjeta, {0, 470}, {760, 130}, segunIdioma(e, "Ajustes", "Settings"),
          {84.0f, kTinta, true, TextAnchor::MiddleCenter});
    struct Opcion {
        const char* nombre;
        const char* es;
        const char* en;
        void (splashScript::*op)();
    };
    const Opcion opciones[] = {
        {"BotonCompartir", "Compartir app", "Share app", &splashScript::Shareapp},
        {"BotonValorar", "Valóranos", "Rate us", &splashScript::rateus},
        {"BotonPrivacidad", "Privacidad", "Privacy policy", &splashScript::policy},
        {"BotonAnuncios", "Anuncios", "Ad settings", &splashScript::AdSettings},
    };
    float y = 290;
    for (const Opcion& o : opciones) {
        Button& b = boton(e, o.nombre, tarjeta, {0, y}, {700, 140}, segunIdioma(e, o.es, o.en),
                          kBotonAjuste);
        auto op = o.op;
        alPulsar<splashScript>(b, splash, [op](splashScript& sp) { (sp.*op)(); });
        y -= 175;
    }
    Button& cerrar =
        boton(e, "BotonCerrar", tarjeta, {0, -455}, {460, 130}, segunIdioma(e, "Cerrar", "Close"),
              {Color(0.93f, 0.91f, 0.97f, 1.0f), kMorado, 52.0f, false});
    alPulsar<splashScript>(cerrar, splash, [](splashScript& sp) { sp.settingsPressed(); });
    panel.setActive(false);
    return panel;
}

// The settings button stays on top: it opens and closes the panel.
Button& botonAjustes(Engine& e, GameObject& canvas, splashScript& splash) {
    Button& ajustes =
        botonIcono(e, "BotonAjustes", canvas, {-110, -110}, 150, "icono_ajustes", kMorado,
                   kArribaDerecha);
    alPulsar<splashScript>(ajustes, splash, [](splashScript& sp) { sp.settingsPressed(); });
    return ajustes;
}

// The two-second lock on the menu's buttons and the settings button.
void bloqueoInicial(const MenuPrincipal& menu, Button& ajustes) {
    auto& bloqueo = menu.raiz->addComponent<ActivarEnTiempo>();
    bloqueo.selfButton = menu.empezar->handle<Button>();
    bloqueo.settings = ajustes.handle<Button>();
    bloqueo.moreapps = menu.masApps->handle<Button>();
}

}  // namespace

void construirSplash(Engine& e) {
    GameObject& canvas = lienzo(e);
    splashScript& splash = canvas.addComponent<splashScript>();
    fondo(e, canvas, "splash_fondo");
    suelo(e, canvas);
    construirBailarinesSplash(e, canvas);
    const MenuPrincipal menu = menuPrincipal(e, canvas, splash);
    GameObject& panel = panelAjustes(e, canvas, splash);
    Button& ajustes = botonAjustes(e, canvas, splash);
    bloqueoInicial(menu, ajustes);

    splash.panelSettings = panel.handle();
    splash.panelSettingsFondo = menu.raiz->handle();
}

}  // namespace bc
