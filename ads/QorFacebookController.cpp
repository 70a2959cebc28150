/*
 * Runs one ad of each kind through the Audience Network SDK and keeps flags telling whether the
 * interstitial and the rewarded video have loaded. Loads are asynchronous: a request makes a new
 * ad object, subscribes to its events and only then calls loadAd(); the events set the flags,
 * times and error text that the mostrar methods read later. inicializar has to run first, since it
 * stores the handle through which events reach the mediation controller. An interstitial is
 * requested ahead, at start and after a showing, a banner loads when asked for, and a rewarded
 * video waits for cargarIncentivado.
 */
#include "ads/QorFacebookController.h"

#include <exception>

#include "ads/ControladorRedComun.h"
#include "ads/InformeMediacion.h"
#include "ads/PubliController.h"
#include "ads/mientrasViva.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"

namespace bc {

// Static, so that a copy brought by a reloaded scene can see that an earlier object has already
// been kept.
bool QorFacebookController::inicializado = false;

void QorFacebookController::awake() {
    red = "Facebook";
    nombrePublico = "Facebook Audience Network";
    const Settings* settings = engine().services().find<Settings>();
    // With no Settings service the link takes the default value of a newly built Settings.
    linkPoliticas = settings ? settings->facebookPolicyUrl : Settings{}.facebookPolicyUrl;
}

// The first object to start is kept through scene loads and notes in marcoPersistente_ that it set
// the flag; a later copy finds the flag set and is not kept.
void QorFacebookController::start() {
    if (!inicializado) {
        engine().dontDestroyOnLoad(gameObject());
        marcoPersistente_ = true;
    }
    inicializado = true;
}

void QorFacebookController::onDestroy() {
    if (adView) adView->dispose();
    // Only the object that set the flag clears it. If a copy cleared it on its way out, the next
    // copy to start would be kept as a second persistent controller.
    if (marcoPersistente_) inicializado = false;
}

AudienceNetworkSdk* QorFacebookController::sdk() const {
    return engine().services().find<AudienceNetworkSdk>();
}

PubliController* QorFacebookController::iac() const {
    return publiVivo(iac_);
}

// ---- interstitials ----------------------------------------------------------------

void QorFacebookController::inicializar(PubliController& iac) {
    logInfo("aaa QorFacebookController-44: Inicializando FAN");
    // Held weakly, so this controller does not keep the mediation controller alive. A missing SDK
    // throws here, whereas RequestInterstitial alone would return quietly.
    iac_ = iac.handle<PubliController>();
    if (!sdk()) throw std::runtime_error("QorFacebookController: no hay SDK de Audience Network");
    RequestInterstitial();
}

void QorFacebookController::RequestInterstitial() {
    InterstitialIsLoaded = false;
    AudienceNetworkSdk* s = sdk();
    if (!s) return;
    interstitialAd = s->makeInterstitial(idInterFacebook);
    interstitialAd->registerOwner(gameObject());
    inicioInter_ = segundosMotor();
    // An old error must not be blamed on this load. latenciaInter_ may keep its old value:
    // mostrarInterstitial reads it only once the flag or the error text is set, and both handlers
    // that set those renew it.
    falloInter_.clear();
    // Weak because the close handler is stored in the ad's own event: a shared pointer captured
    // there would make the ad own itself and never be freed.
    std::weak_ptr<AudienceNetworkInterstitial> este = interstitialAd;
    interstitialAd->InterstitialAdDidLoad.subscribe(
        mientrasViva(*this, [](QorFacebookController& c) {
            c.InterstitialIsLoaded = true;
            // Time from request to answer: requested at 10.0 and loaded at 12.5 gives 2.5.
            c.latenciaInter_ = segundosMotor() - c.inicioInter_;
        }));
    interstitialAd->InterstitialAdWillLogImpression.subscribe(
        mientrasViva(*this, [](QorFacebookController& c) {
            if (PubliController* p = c.iac()) p->InterstitialOpened("Facebook");
        }));
    // The one that closed is disposed; one requested since then stays.
    interstitialAd->InterstitialAdWillClose.subscribe(
        mientrasViva(*this, [este](QorFacebookController& c) {
            if (PubliController* p = c.iac()) p->InterstitialCerrado("Facebook");
            if (auto cerrado = este.lock()) cerrado->dispose();
        }));
    interstitialAd->InterstitialAdDidFailWithError.subscribe(
        mientrasViva(*this, [](QorFacebookController& c, const std::string& error) {
            logInfo("aaa QorFacebookController-70: Error al cargar el inter FAN: " + error);
            c.falloInter_ = error;
            c.latenciaInter_ = segundosMotor() - c.inicioInter_;
        }));
    // Comes last, so that even an immediate answer finds its handlers in place.
    interstitialAd->loadAd();
}

void QorFacebookController::mostrarInterstitial(int indice) {
    if (InterstitialIsLoaded && interstitialAd) {
        InformeMediacion::registrar("interstitial", indice, red, ResultadoRed::Mostrado,
                                    latenciaInter_);
        // show() must precede RequestInterstitial(), which points interstitialAd at a new ad that
        // is still loading; in the other order the loaded ad would be dropped unshown.
        interstitialAd->show();
        RequestInterstitial();
        return;
    }
    logInfo("aaa QorFacebookController-120: Inter Facebook no preparado, cargando siguiente");
    // An error text means the load has failed, so the report gets the result derived from it, the
    // time taken and the text. An empty one is taken as no answer yet and reported as skipped,
    // with -1 in place of a latency.
    if (!falloInter_.empty()) {
        InformeMediacion::registrar("interstitial", indice, red, resultadoDeError(falloInter_),
                                    latenciaInter_, falloInter_);
    } else {
        InformeMediacion::registrar("interstitial", indice, red, ResultadoRed::Saltado, -1,
                                    "still loading");
    }
    // A failed load is not retried: only a showing requests the next one.
    PubliController::cargarSiguienteInter(indice);
}

// ---- banners --------------------------------------------------------------------------

void QorFacebookController::mostrarBanner(int indice) {
    try {
        logInfo("aaa QorFacebookController-90: Mostrando banner FAN " + std::to_string(indice));
        // The previous view goes before the new one is made, so it disappears even when the new
        // one then fails to load.
        if (adView) adView->dispose();
        AudienceNetworkSdk* s = sdk();
        if (!s) throw std::runtime_error("no hay SDK de Audience Network");
        adView = s->makeAdView(idBannerFacebook, AdViewSize::BannerHeight50);
        adView->registerOwner(gameObject());
        inicioBanner_ = segundosMotor();
        std::weak_ptr<AudienceNetworkAdView> esta = adView;
        // indice is captured by value: the events come after this method has returned, and the
        // report and the waterfall still need the placement this view was asked for.
        adView->AdViewDidLoad.subscribe(
            mientrasViva(*this, [esta, indice](QorFacebookController& c) {
                InformeMediacion::registrar("banner", indice, c.red, ResultadoRed::Mostrado,
                                            segundosMotor() - c.inicioBanner_);
                AudienceNetworkSdk* sdk = c.sdk();
                // A view freed in the meantime locks to null and is not shown. The 50-point banner
                // sits at the bottom edge: on a screen 640 points high it is placed at 590.
                if (auto vista = esta.lock(); vista && sdk)
                    vista->show(sdk->screenHeightPoints() - 50.0);
            }));
        adView->AdViewDidFailWithError.subscribe(
            mientrasViva(*this, [indice](QorFacebookController& c, const std::string& error) {
                InformeMediacion::registrar("banner", indice, c.red, resultadoDeError(error),
                                            segundosMotor() - c.inicioBanner_, error);
                if (PubliController* p = c.iac()) p->cargarSiguienteBanner(indice);
                logInfo("aaa QorFacebookController-83: Error al cargar banner FAN: " + error);
            }));
        adView->AdViewWillLogImpression.subscribe(
            [] { logInfo("aaa QorFacebookController-86: Impresión del banner FAN"); });
        adView->AdViewDidClick.subscribe(
            [] { logInfo("aaa QorFacebookController-87: Clic en el banner FAN"); });
        adView->loadAd();
    } catch (const std::exception& e) {
        // The missing-SDK error thrown above ends here too, so it does not reach the caller as
        // those of inicializar and cargarIncentivado do.
        logError(std::string("aaa QorFacebookController-112: ") + e.what());
    }
}

void QorFacebookController::ocultarBanner() {
    ocultarBannerEditorTests();
    // The pointer is kept, so the same view can get dispose() again from the next mostrarBanner or
    // from onDestroy.
    if (adView) adView->dispose();
}

// ---- rewarded videos --------------------------------------------------------------------

void QorFacebookController::cargarIncentivado() {
    // Cleared first, so isIncentivadoListo answers false until the new video has loaded, also when
    // the missing SDK makes this method throw.
    IncentivadoIsLoaded = false;
    AudienceNetworkSdk* s = sdk();
    if (!s) throw std::runtime_error("QorFacebookController: no hay SDK de Audience Network");
    rewardedVideoAd = s->makeRewardedVideo(idIncentivadoFacebook);
    rewardedVideoAd->registerOwner(gameObject());
    inicioIncentivado_ = segundosMotor();
    std::weak_ptr<AudienceNetworkRewardedVideo> este = rewardedVideoAd;
    rewardedVideoAd->RewardedVideoAdDidLoad.subscribe(
        mientrasViva(*this, [](QorFacebookController& c) {
            logInfo("aaa QorFacebookController-150: Incentivado FAN cargado");
            c.IncentivadoIsLoaded = true;
            c.latenciaIncentivado_ = segundosMotor() - c.inicioIncentivado_;
            if (PubliController* p = c.iac()) p->IncentivadoCargado("Facebook");
        }));
    rewardedVideoAd->RewardedVideoAdDidFailWithError.subscribe(
        mientrasViva(*this, [](QorFacebookController& c, const std::string& error) {
            logInfo("aaa QorFacebookController-155: Error al cargar el incentivado FAN: " + error);
            // Nothing is retried: another attempt needs a new call to cargarIncentivado.
            c.IncentivadoIsLoaded = false;
        }));
    rewardedVideoAd->RewardedVideoAdWillLogImpression.subscribe(
        mientrasViva(*this, [](QorFacebookController& c) {
            if (PubliController* p = c.iac()) p->RecompensaIncentivado("Facebook");
            // A video that has made its impression is used up and must not be offered again.
            c.IncentivadoIsLoaded = false;
        }));
    rewardedVideoAd->RewardedVideoAdDidClick.subscribe(
        mientrasViva(*this, [](QorFacebookController& c) { c.IncentivadoIsLoaded = false; }));
    // The video that closed is disposed, not one loaded since.
    rewardedVideoAd->RewardedVideoAdDidClose.subscribe(
        mientrasViva(*this, [este](QorFacebookController& c) {
            c.IncentivadoIsLoaded = false;
            if (auto cerrado = este.lock()) cerrado->dispose();
        }));
    rewardedVideoAd->loadAd();
}

// One loaded video serves whichever placement asks, so the index plays no part.
bool QorFacebookController::isIncentivadoListo(int) {
    return IncentivadoIsLoaded;
}

void QorFacebookController::mostrarIncentivado(int indice) {
    if (IncentivadoIsLoaded && rewardedVideoAd) {
        InformeMediacion::registrar("incentivado", indice, red, ResultadoRed::Mostrado,
                                    latenciaIncentivado_);
        rewardedVideoAd->show();
        // Cleared at once instead of waiting for the impression or close event, so a second call
        // in between goes on to the next network. No new load starts here.
        IncentivadoIsLoaded = false;
        return;
    }
    logInfo("aaa: Incentivado Facebook -> Ad not loaded. Click load to request an ad.");
    InformeMediacion::registrar("incentivado", indice, red, ResultadoRed::Saltado, -1,
                                "not loaded");
    PubliController::cargarSiguienteIncentivado(indice);
}

// ---- placeholders -------------------------------------------------------------------------

void QorFacebookController::mostrarInterstitialEditorTests() {
    // Child order matters: construirControladoresRed creates "InterPrueba" before "BannerPrueba"
    // on this object, the reverse of the Admob one, so 0 is the interstitial and 1 the banner.
    activarHijo(*this, 0, true);
}
void QorFacebookController::cerrarInterEditorTests() {
    activarHijo(*this, 0, false);
}
void QorFacebookController::mostrarBannerEditorTests() {
    activarHijo(*this, 1, true);
}
// Also called by ocultarBanner, so the placeholder goes together with the real banner.
void QorFacebookController::ocultarBannerEditorTests() {
    activarHijo(*this, 1, false);
}

}  // namespace bc
