/*
 * Drives two SDK placements, "video" for interstitials and "banner" for banners, whose answers
 * arrive by two routes. The registered InterListener hears of readiness, errors, starts and ends,
 * and stores the video's latency and last error for the next mostrarInterstitial; a banner load
 * carries its own callbacks, which show the banner and fill in the report. inicializar has to come
 * first: it stores the mediation handle, starts the SDK, registers the listener and loads the
 * first video. Later videos are loaded right after a showing.
 */
#include "ads/QorLudoraAdsController.h"

#include <exception>

#include "ads/ControladorRedComun.h"
#include "ads/InformeMediacion.h"
#include "ads/PubliController.h"
#include "ads/mientrasViva.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"

namespace bc {

// Static, so InterListener can read it without a controller; 0 until a banner is asked for.
int QorLudoraAdsController::ultimoIndiceBanner = 0;

void QorLudoraAdsController::awake() {
    red = "Ludora";
    nombrePublico = "Ludora Ads";
    const Settings* settings = engine().services().find<Settings>();
    linkPoliticas = settings ? settings->ludoraPolicyUrl : Settings{}.ludoraPolicyUrl;
}

void QorLudoraAdsController::start() {
    // Per object: a copy brought by a reloaded scene survives too.
    if (!inicializado) engine().dontDestroyOnLoad(gameObject());
    inicializado = true;
}

void QorLudoraAdsController::onDestroy() {
    // An object that was never initialised has no listener to remove.
    if (VendorAdsSdk* s = sdk(); s && listener_) s->removeListener(listener_);
    ultimoIndiceBanner = 0;
}

VendorAdsSdk* QorLudoraAdsController::sdk() const {
    return engine().services().find<VendorAdsSdk>();
}

PubliController* QorLudoraAdsController::iac() const {
    return publiVivo(iac_);
}

void QorLudoraAdsController::inicializar(PubliController& iac) {
    iac_ = iac.handle<PubliController>();
    VendorAdsSdk* s = sdk();
    if (!s) throw std::runtime_error("QorLudoraAdsController: no hay SDK de Ludora Ads");
    s->initialize(appID, modoTest);
    // The listener gets only a weak handle: the controller owns the listener, and a shared pointer
    // back would keep both alive for good. It is registered before load("video") so that the
    // answer to that first load is heard.
    listener_ = std::make_shared<InterListener>(handle<QorLudoraAdsController>());
    s->addListener(listener_);
    inicioVideo_ = segundosMotor();
    s->load("video");
}

void QorLudoraAdsController::mostrarInterstitial(int indice) {
    logInfo("aaa QorLudoraAdsController-60: Mostrando inter Ludora " + std::to_string(indice));
    VendorAdsSdk* s = sdk();
    // Not ready covers two cases. With an error text from the listener, the report carries the
    // result derived from it, its latency and the text; without one the load is taken as
    // unanswered and reported as skipped with latency -1. Neither case starts a new load here.
    if (!s || !s->isReady("video")) {
        InformeMediacion::registrar(
            "interstitial", indice, red,
            errorVideo_.empty() ? ResultadoRed::Saltado : resultadoDeError(errorVideo_),
            errorVideo_.empty() ? -1 : latenciaVideo_,
            errorVideo_.empty() ? std::string("not ready") : errorVideo_);
        PubliController::cargarSiguienteInter(indice);
        return;
    }
    // Reported before the next load begins, while latenciaVideo_ still belongs to the video about
    // to be shown.
    InformeMediacion::registrar("interstitial", indice, red, ResultadoRed::Mostrado,
                                latenciaVideo_);
    if (PubliController* p = iac()) p->InterstitialOpened("Ludora");
    s->show("video");
    inicioVideo_ = segundosMotor();
    // Cleared before load(), so that an old failure is not reported for the new video and an
    // immediate new error is not wiped.
    errorVideo_.clear();
    s->load("video");
}

void QorLudoraAdsController::mostrarBanner(int indice) {
    logInfo("aaa QorLudoraAdsController-80: Mostrando banner Ludora " + std::to_string(indice));
    // Stored before the load, because onAdsError is told no placement index: after
    // mostrarBanner(2), an error calls cargarSiguienteBanner(2).
    ultimoIndiceBanner = indice;
    VendorAdsSdk* s = sdk();
    if (!s) return;
    s->setBannerPosition(BannerPosition::BottomCenter);
    inicioBanner_ = segundosMotor();
    BannerLoadOptions options;
    // The callback keeps its own copy of indice, so the report names the placement this load was
    // for even if ultimoIndiceBanner has changed since.
    options.loadCallback = mientrasViva(*this, [indice](QorLudoraAdsController& c) {
        logInfo("aaa QorLudoraAdsController-90: Banner Ludora cargado");
        InformeMediacion::registrar("banner", indice, c.red, ResultadoRed::Mostrado,
                                    segundosMotor() - c.inicioBanner_);
        // Loading does not display the banner; this second step does. The SDK is looked up again
        // because the callback may run long after the request.
        if (VendorAdsSdk* sdk = c.sdk()) sdk->showBanner("banner");
    });
    // Logged only: the listener hears of the same error and moves the waterfall.
    options.errorCallback =
        mientrasViva(*this, [indice](QorLudoraAdsController& c, const std::string& message) {
            logInfo("aaa QorLudoraAdsController-95: Error al cargar el banner Ludora: " + message);
            InformeMediacion::registrar("banner", indice, c.red, resultadoDeError(message),
                                        segundosMotor() - c.inicioBanner_, message);
        });
    s->loadBanner("banner", std::move(options));
}

void QorLudoraAdsController::ocultarBanner() {
    if (VendorAdsSdk* s = sdk()) s->hideBanner(false);
}

// No rewarded videos: a rewarded waterfall that reaches this network ends here.
void QorLudoraAdsController::cargarIncentivado() {}

// False for every placement, in step with cargarIncentivado, which loads nothing.
bool QorLudoraAdsController::isIncentivadoListo(int) {
    return false;
}

void QorLudoraAdsController::mostrarIncentivado(int indice) {
    InformeMediacion::registrar("incentivado", indice, red, ResultadoRed::Saltado, -1,
                                "no rewarded videos; the waterfall ends here");
}

// ---- the listener ---------------------------------------------------------------------

PubliController* QorLudoraAdsController::InterListener::iac() const {
    // lock() holds the controller for the length of this call. The destroying() test covers the
    // time when the object still exists but is already being taken down.
    std::shared_ptr<QorLudoraAdsController> c = controlador_.lock();
    return c && !c->destroying() ? c->iac() : nullptr;
}

void QorLudoraAdsController::InterListener::onAdsReady(const std::string& placementId) {
    std::shared_ptr<QorLudoraAdsController> c = controlador_.lock();
    if (!c || c->destroying()) return;
    // Only the "video" placement is timed here; a banner's time is taken in its own load callback.
    if (placementId == "video") c->latenciaVideo_ = segundosMotor() - c->inicioVideo_;
    logInfo("aaa QorLudoraAdsController-120: Ludora listo: " + placementId);
}

void QorLudoraAdsController::InterListener::onAdsError(const std::string& message) {
    std::shared_ptr<QorLudoraAdsController> c = controlador_.lock();
    if (!c || c->destroying()) return;
    logInfo("aaa QorLudoraAdsController-125: Error de Ludora: " + message);
    // The call brings no placement id, so the text decides: a message containing "video" counts as
    // a failure of the interstitial and is kept for mostrarInterstitial to report, while another
    // leaves errorVideo_ as it was.
    if (message.find("video") != std::string::npos) {
        c->errorVideo_ = message;
        c->latenciaVideo_ = segundosMotor() - c->inicioVideo_;
    }
    // Whatever its cause, the last banner placement asked for moves on.
    if (PubliController* p = iac()) p->cargarSiguienteBanner(ultimoIndiceBanner);
}

void QorLudoraAdsController::InterListener::onAdsDidStart(const std::string& placementId) {
    PubliController* p = iac();
    if (!p) return;
    p->InterstitialOpened("Ludora");
    logInfo("aaa QorLudoraAdsController-130: Ludora empieza: " + placementId);
}

void QorLudoraAdsController::InterListener::onAdsDidFinish(const std::string& placementId,
                                                           ShowResult) {
    // A null here means that this controller or the mediation controller is gone, and the event is
    // dropped. Otherwise the closing is reported the same way whatever the ShowResult, since no
    // reward hangs on it.
    PubliController* p = iac();
    if (!p) return;
    p->InterstitialCerrado("Ludora");
    logInfo("aaa QorLudoraAdsController-135: Ludora termina: " + placementId);
}

}  // namespace bc
