#include "ads/construirControladoresRed.h"

#include <charconv>
#include <sstream>
#include <string>

#include "ads/InformeMediacion.h"
#include "ads/PubliController.h"
#include "ads/QorAdmobController.h"
#include "ads/QorFacebookController.h"
#include "ads/QorLudoraAdsController.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"

namespace bc {

namespace {

// Logs the mediation report as the run ends. It sits on the mediation
// controller's object, which goes only with the app, and speaks when that
// object is being destroyed and disables its components: before any
// onDestroy, while the controller still holds its state.
class InformeMediacionAlSalir : public Component {
  public:
    // Only on the one mediation controller: an inert copy brought by a
    // reloaded scene neither clears the report nor logs it.
    void awake() override {
        primero_ = PubliController::publiController == getComponent<PubliController>();
        if (primero_) InformeMediacion::reiniciar();
    }
    void onDisable() override {
        if (!primero_ || !gameObject().destroying()) return;
        std::istringstream lines(InformeMediacion::texto());
        for (std::string line; std::getline(lines, line);) logInfo("aaa InformeMediacion: " + line);
    }

  private:
    bool primero_ = false;
};

// Holds the house-ad controller's place in the table until house ads come: it
// never wakes as a network, so its key stays "unknown" and no lookup finds it;
// the consent popup's link names the house network and its privacy page.
class QorControladorReservado : public QorControladorRedParent {
  public:
    explicit QorControladorReservado(std::string politica) {
        nombrePublico = "Zenkaro";
        linkPoliticas = std::move(politica);
    }
    void inicializar(PubliController&) override {}
    bool isIncentivadoListo(int) override { return false; }
    void mostrarBanner(int) override {}
    void mostrarIncentivado(int) override {}
    void mostrarInterstitial(int) override {}
    void ocultarBanner() override {}
    void cargarIncentivado() override {}
};

// Two inactive children that stand for an ad while the screens are tried by hand.
void marcadores(Engine& engine, GameObject& padre, const char* primero, const char* segundo) {
    engine.createObject(primero, &padre).setActive(false);
    engine.createObject(segundo, &padre).setActive(false);
}

}  // namespace

void construirControladoresRed(Engine& engine, PubliController& publi, GameObject* nuestra) {
    const Settings* found = engine.services().find<Settings>();
    const Settings settings = found ? *found : Settings{};

    int idApp = 0;
    const std::string& texto = settings.adServerAppId;
    auto [end, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), idApp);
    if (ec != std::errc() || end != texto.data() + texto.size()) {
        engine.log().error("ad_server_app_id must be a whole number, not \"" + texto +
                           "\"; using 0");
        idApp = 0;
    }
    publi.idApp = idApp;

    GameObject& admobObjeto = engine.createObject("QorAdmobController");
    QorAdmobController& admob = admobObjeto.addComponent<QorAdmobController>();
    admob.AdmobAppID = settings.admobAppId;
    admob.AdmobBanner = settings.admobBannerId;
    admob.AdmobInter = settings.admobInterstitialId;
    admob.AdmobIncentivado = settings.admobRewardedId;
    admob.AdmobNativo = settings.admobNativeId;
    marcadores(engine, admobObjeto, "BannerPrueba", "InterPrueba");

    GameObject& facebookObjeto = engine.createObject("QorFacebookController");
    QorFacebookController& facebook = facebookObjeto.addComponent<QorFacebookController>();
    facebook.idBannerFacebook = settings.facebookBannerId;
    facebook.idInterFacebook = settings.facebookInterstitialId;
    facebook.idIncentivadoFacebook = settings.facebookRewardedId;
    marcadores(engine, facebookObjeto, "InterPrueba", "BannerPrueba");

    GameObject& ludoraObjeto = engine.createObject("QorLudoraAdsController");
    ludoraObjeto.addComponent<QorLudoraAdsController>().appID = settings.ludoraGameId;

    // The house-ad controller's place in the table.
    GameObject* nuestraObjeto = nuestra;
    if (!nuestraObjeto) {
        nuestraObjeto = &engine.createObject("QorNuestraController");
        nuestraObjeto->addComponent<QorControladorReservado>(settings.privacyPolicyUrl);
        engine.dontDestroyOnLoad(*nuestraObjeto);
    }

    publi.controladoresRedes = {admobObjeto.handle(), facebookObjeto.handle(),
                                ludoraObjeto.handle(), nuestraObjeto->handle()};

    publi.gameObject().addComponent<InformeMediacionAlSalir>();
}

}  // namespace bc
