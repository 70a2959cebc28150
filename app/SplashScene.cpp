// "0_Splash" (and "Menu"): the splash menu. The festive background with the
// stage folder's dancers dancing on it, the logo (Spanish or English,
// Christmas variants in the season), the ribbon, the start and more-apps
// buttons under a two-second lock, the settings button, and the settings panel
// with share-app, rate us, privacy policy and ad settings. In the top corner
// opposite the settings button stand the coins the user has earned and, when
// a rewarded video is ready, the button that shows it.

#include "ads/CoinsController.h"
#include "ads/MoreAppsIOSController.h"
#include "ads/PubliController.h"
#include "app/ActivarEnTiempo.h"
#include "app/AppScenes.h"
#include "app/splashScript.h"
#include "common/AppArt.h"
#include "common/AppLook.h"
#include "common/LocalizarImagen.h"
#include "common/LocalizarImagenConFecha.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "stage/ConstruirBailarinesSplash.h"

namespace bc {

using namespace look;

namespace {

// The logo by language and season, and the ribbon by language.
constexpr const char* kLogoEs = "logo_es";
constexpr const char* kLogoEn = "logo_en";
constexpr const char* kLogoEsNavidad = "logo_es_navidad";
constexpr const char* kLogoEnNavidad = "logo_en_navidad";
constexpr const char* kLemaEs = "lema_es";
constexpr const char* kLemaEn = "lema_en";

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
    fecha.imEsp = spriteAppAlPedir(e, kLogoEs);
    fecha.imIng = spriteAppAlPedir(e, kLogoEn);
    fecha.imEspNavidad = spriteAppAlPedir(e, kLogoEsNavidad);
    fecha.imIngNavidad = spriteAppAlPedir(e, kLogoEnNavidad);

    GameObject& lema = caja(e, "Lema", menu, {0, -830}, {940, 180}, kArriba);
    Image& lemaImagen = imagen(lema, nullptr);
    lemaImagen.preserveAspect = true;
    lemaImagen.raycastTarget = false;
    auto& idioma = lema.addComponent<LocalizarImagen>();
    idioma.imEsp = spriteAppAlPedir(e, kLemaEs);
    idioma.imIng = spriteAppAlPedir(e, kLemaEn);

    Button& empezar =
        boton(e, "BotonEmpezar", menu, {0, -190}, {660, 200}, segunIdioma(e, "¡Empezar!", "Start!"),
              {kAmarillo, kTinta, 88.0f, true});
    alPulsar<splashScript>(empezar, splash, [](splashScript& s) { s.startPressed(); });
    Button& masApps = boton(e, "BotonMasApps", menu, {0, -420}, {500, 130},
                            segunIdioma(e, "Más apps", "More apps"), kBotonSecundario);
    alPulsar<splashScript>(masApps, splash, [](splashScript& s) { s.moreapps(); });
    masApps.gameObject().addComponent<MoreAppsIOSController>();
    return {&menu, &empezar, &masApps};
}

// Preloads a rewarded video once the mediation has its networks, so that the
// reward button comes up by itself when one is ready. Once per arrival, and
// not before the next frame: a network may report its video ready inside the
// call (the house network does), and the coins must be listening by then.
class PrecargaIncentivado : public Component {
  public:
    void start() override { startRoutine(precargar()); }

  private:
    Routine precargar() {
        co_await nextFrame();
        while (!PubliController::manejadoresRedes) {
            if (!PubliController::publiController) co_return;  // a menu without ads
            co_await nextFrame();
        }
        PubliController::publiController->cargarIncentivado();
    }
};

// The coins: the total on a white chip, and the reward button (hidden, with
// its shadow, until a rewarded video is ready), which shows the video; its
// reward is one more coin.
void monedas(Engine& e, GameObject& canvas) {
    GameObject& chip = caja(e, "Monedas", canvas, {190, -110}, {280, 100}, kArribaIzquierda);
    Image& fondoChip = imagen(chip, nullptr, kBlanco);
    fondoChip.cornerRadius = 50;
    fondoChip.raycastTarget = false;
    Text& total = texto(e, "Monedas texto", chip, {0, 0}, {250, 100}, "",
                        {42.0f, kMorado, true, TextAnchor::MiddleCenter});
    auto& coins = total.gameObject().addComponent<CoinsController>();

    GameObject& recompensa = caja(e, "Recompensa", canvas, {0, -110}, {400, 100}, kArriba);
    Button& ver = boton(e, "BotonRecompensa", recompensa, {0, 0}, {400, 100},
                        "Mostrar Incentivado Admob (+1 Coin)", {kAmarillo, kTinta, 30.0f, true});
    alPulsar<CoinsController>(ver, coins, [](CoinsController&) {
        if (PubliController::publiController)
            PubliController::publiController->mostrarIncentivado(0);
        else
            logWarning("BotonRecompensa: no ad mediation; no rewarded video");
    });
    recompensa.setActive(false);
    coins.botonRecompensa = recompensa.handle();
    chip.addComponent<PrecargaIncentivado>();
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
    Button& ajustes = botonIcono(e, "BotonAjustes", canvas, {-110, -110}, 150, "icono_ajustes",
                                 kMorado, kArribaDerecha);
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

void precargarSplash(Engine& e) {
    // In VarianteHoy's order.
    const char* const logos[] = {kLogoEn, kLogoEs, kLogoEnNavidad, kLogoEsNavidad};
    const char* logo = logos[static_cast<int>(varianteHoy(e))];
    precargarArteApp(e,
                     {"splash_fondo", "splash_suelo", logo, idiomaEspanol(e) ? kLemaEs : kLemaEn});
}

void construirSplash(Engine& e) {
    GameObject& canvas = lienzo(e);
    splashScript& splash = canvas.addComponent<splashScript>();
    fondo(e, canvas, "splash_fondo");
    suelo(e, canvas);
    construirBailarinesSplash(e, canvas);
    monedas(e, canvas);
    const MenuPrincipal menu = menuPrincipal(e, canvas, splash);
    GameObject& panel = panelAjustes(e, canvas, splash);
    Button& ajustes = botonAjustes(e, canvas, splash);
    bloqueoInicial(menu, ajustes);

    splash.panelSettings = panel.handle();
    splash.panelSettingsFondo = menu.raiz->handle();
}

}  // namespace bc
