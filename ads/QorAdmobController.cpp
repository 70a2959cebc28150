/*
 * Serves the mediation controller's requests with AdMob ads and reports each outcome to
 * InformeMediacion. Interstitials are loaded ahead and replaced after each request, a banner gets
 * a new view per request, and rewarded videos go through the one video object the SDK owns. When a
 * request can't be served here, the placement index goes back to PubliController, which continues
 * the waterfall with it. inicializar has to run first, because it stores the link back to that
 * controller and starts the first interstitial load.
 */
#include "ads/QorAdmobController.h"

#include <exception>

#include "ads/ControladorRedComun.h"
#include "ads/InformeMediacion.h"
#include "ads/PubliController.h"
#include "ads/mientrasViva.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/settings/Settings.h"

namespace bc {

std::shared_ptr<AdmobInterstitial> QorAdmobController::interstitial;
bool QorAdmobController::inicializado = false;
int QorAdmobController::ultimoIndiceBanner = 0;

void QorAdmobController::awake() {
    red = "Admob";
    nombrePublico = "Google Admob";
    const Settings* settings = engine().services().find<Settings>();
    linkPoliticas = settings ? settings->admobPolicyUrl : Settings{}.admobPolicyUrl;
}

void QorAdmobController::start() {
    if (!inicializado) {
        // The first instance to start survives scene loads and carries the marker. In onDestroy
        // only a marked instance clears the class-wide state, so destroying a later duplicate
        // leaves the shared interstitial alone.
        engine().dontDestroyOnLoad(gameObject());
        marcoPersistente_ = true;
    }
    inicializado = true;
}

void QorAdmobController::onDestroy() {
    // The class-wide state belongs to the run: the next engine starts clean.
    if (marcoPersistente_) {
        inicializado = false;
        ultimoIndiceBanner = 0;
        interstitial.reset();
    }
    // Only from the SDK still installed: one taken away took its video along.
    AdmobSdk* s = sdk();
    // The pointer is borrowed from the SDK, so it is compared with the installed SDK's object
    // before anything is called through it.
    if (rewardBasedVideo && s && &s->rewardBasedVideo() == rewardBasedVideo) {
        rewardBasedVideo->OnAdLoaded.unsubscribe(idListo_);
        rewardBasedVideo->OnAdRewarded.unsubscribe(idRecompensa_);
    }
}

// Looked up at each use instead of being kept, so an SDK that is removed or replaced is noticed.
// Null is a normal result: callers return, pass the request on or throw.
AdmobSdk* QorAdmobController::sdk() const {
    return engine().services().find<AdmobSdk>();
}

// Callers test the result for null, and an event that finds no mediation controller is dropped.
PubliController* QorAdmobController::iac() const {
    return publiVivo(iac_);
}

AdRequest QorAdmobController::crearPeticion() const {
    AdRequest request;
    const PreferenceStore* prefs = engine().services().find<PreferenceStore>();
    // With no preference store the value counts as 1. A stored 0, for example, adds "npa" = "1",
    // which asks AdMob for non-personalised ads, and is reported as (0, true); a 1 adds nothing
    // and is reported as (1, false).
    const int gdpr = prefs ? prefs->getInt("GDPR_Aceptado", 1) : 1;
    if (gdpr != 1) request.addExtra("npa", "1");
    InformeMediacion::registrarConsentimiento(gdpr, gdpr != 1);
    return request;
}

// ---- start-up and interstitials ------------------------------------------------

void QorAdmobController::inicializar(PubliController& iac) {
    // Stored before the SDK check, so even when this method throws, mostrarBanner can still hand
    // its placement on through iac().
    iac_ = iac.handle<PubliController>();
    AdmobSdk* s = sdk();
    if (!s) throw std::runtime_error("QorAdmobController: no hay SDK de AdMob");
    s->initialize(AdmobAppID);
    RequestInterstitial();
}

void QorAdmobController::RequestInterstitial() {
    AdmobSdk* s = sdk();
    if (!s) return;
    // The previous interstitial is dropped: one on screen still reports its close.
    interstitial = s->makeInterstitial(AdmobInter);
    // 0 is loading, 1 loaded, 2 failed for lack of fill, 3 failed for another reason.
    // mostrarInterstitial turns 2 and 3 into the reported result.
    estadoInter_ = 0;
    inicioInter_ = segundosMotor();
    interstitial->OnAdLoaded.subscribe(mientrasViva(*this, [](QorAdmobController& c) {
        logInfo("aaa QorAdmobController-100: Inter Admob cargado");
        c.estadoInter_ = 1;
        c.latenciaInter_ = segundosMotor() - c.inicioInter_;
    }));
    interstitial->OnAdFailedToLoad.subscribe(
        mientrasViva(*this, [](QorAdmobController& c, const std::string& mensaje) {
            logInfo("aaa QorAdmobController-105: Error al cargar el inter Admob: " + mensaje);
            // The failure is only remembered here: a load belongs to no placement yet, so it is
            // reported when mostrarInterstitial brings an index.
            c.estadoInter_ = resultadoDeError(mensaje) == ResultadoRed::SinRelleno ? 2 : 3;
            c.latenciaInter_ = segundosMotor() - c.inicioInter_;
            c.mensajeInter_ = mensaje;
        }));
    interstitial->OnAdOpening.subscribe(mientrasViva(*this, [](QorAdmobController& c) {
        if (PubliController* p = c.iac()) p->InterstitialOpened("Admob");
    }));
    interstitial->OnAdClosed.subscribe(mientrasViva(*this, [](QorAdmobController& c) {
        if (PubliController* p = c.iac()) p->InterstitialCerrado("Admob");
    }));
    interstitial->OnAdLeavingApplication.subscribe(
        [] { logInfo("aaa QorAdmobController-115: El usuario sale de la app desde el inter"); });
    // Loading comes after the subscriptions, so an event raised during the call still finds its
    // handlers.
    interstitial->loadAd(crearPeticion());
}

void QorAdmobController::mostrarInterstitial(int indice) {
    if (interstitial && interstitial->isLoaded()) {
        InformeMediacion::registrar("interstitial", indice, red, ResultadoRed::Mostrado,
                                    latenciaInter_);
        interstitial->show();
    } else {
        logInfo("aaa QorAdmobController-122:  Inter Admob no cargado cargando siguiente...");
        if (estadoInter_ == 2 || estadoInter_ == 3) {
            InformeMediacion::registrar(
                "interstitial", indice, red,
                estadoInter_ == 2 ? ResultadoRed::SinRelleno : ResultadoRed::Error, latenciaInter_,
                mensajeInter_);
        } else {
            // Latency is -1 because no load has finished to be measured.
            InformeMediacion::registrar("interstitial", indice, red, ResultadoRed::Saltado, -1,
                                        "still loading");
        }
        // Called after the record is written, so this network's result precedes whatever the next
        // network reports within the call.
        PubliController::cargarSiguienteInter(indice);
    }
    // Shown or not, a fresh one: a failed load is retried at the next request.
    RequestInterstitial();
}

// ---- banners ---------------------------------------------------------------------

void QorAdmobController::mostrarBanner(int indice) {
    // Class-wide, and read again by the load failure handler below to tell the waterfall which
    // placement to continue.
    ultimoIndiceBanner = indice;
    AdmobSdk* s = sdk();
    if (!s) {
        if (PubliController* p = iac()) p->cargarSiguienteBanner(ultimoIndiceBanner);
        return;
    }
    // An earlier view goes first: one dropped while on screen could never be
    // taken down again.
    if (bannerView) bannerView->destroy();
    bannerView = s->makeBannerView(AdmobBanner, AdSize::standardBanner(), AdPosition::Bottom);
    inicioBanner_ = segundosMotor();
    bannerView->OnAdLoaded.subscribe(mientrasViva(*this, [indice](QorAdmobController& c) {
        logInfo("aaa QorAdmobController-160: Banner Admob cargado");
        // A banner has no separate show call, so a finished load is what counts as shown.
        InformeMediacion::registrar("banner", indice, c.red, ResultadoRed::Mostrado,
                                    segundosMotor() - c.inicioBanner_);
    }));
    bannerView->OnAdFailedToLoad.subscribe(
        mientrasViva(*this, [indice](QorAdmobController& c, const std::string& mensaje) {
            logInfo("aaa QorAdmobController-170: Error al cargar el banner Admob: " + mensaje);
            InformeMediacion::registrar("banner", indice, c.red, resultadoDeError(mensaje),
                                        segundosMotor() - c.inicioBanner_, mensaje);
            if (PubliController* p = c.iac()) p->cargarSiguienteBanner(ultimoIndiceBanner);
        }));
    bannerView->OnAdOpening.subscribe(
        [] { logInfo("aaa QorAdmobController-175: Banner abierto"); });
    bannerView->OnAdClosed.subscribe([] { logInfo("aaa QorAdmobController-176: Banner cerrado"); });
    bannerView->OnAdLeavingApplication.subscribe(
        [] { logInfo("aaa QorAdmobController-177: El usuario sale de la app desde el banner"); });
    bannerView->loadAd(crearPeticion());
}

void QorAdmobController::ocultarBanner() {
    // There is no view before the first mostrarBanner. Afterwards the pointer is kept even once
    // the view is destroyed, so hiding twice calls destroy twice and the catch absorbs any
    // complaint.
    if (!bannerView) return;
    try {
        bannerView->destroy();
    } catch (...) {
        // The SDK's complaint about a view already gone changes nothing.
    }
}

// ---- rewarded videos ---------------------------------------------------------------

void QorAdmobController::cargarIncentivado() {
    logInfo("aaa QorAdmobController-210: Cargando incentivado Admob");
    // Lowered before the SDK check, so the video doesn't count as ready even when this method
    // throws.
    incentivadoListo = false;
    AdmobSdk* s = sdk();
    if (!s) throw std::runtime_error("QorAdmobController: no hay SDK de AdMob");
    rewardBasedVideo = &s->rewardBasedVideo();
    inicioIncentivado_ = segundosMotor();
    rewardBasedVideo->loadAd(crearPeticion(), AdmobIncentivado);
    // Detached and attached again: each handler once, however often this runs.
    try {
        rewardBasedVideo->OnAdLoaded.unsubscribe(idListo_);
        rewardBasedVideo->OnAdRewarded.unsubscribe(idRecompensa_);
    } catch (const std::exception& e) {
        logError(std::string("aaa QorAdmobController-230: ") + e.what());
    }
    // The ids are kept because the video object belongs to the SDK: the next load and onDestroy
    // need them to detach these handlers.
    idListo_ = rewardBasedVideo->OnAdLoaded.subscribe(
        mientrasViva(*this, [](QorAdmobController& c) { c.handlerIncentivadoListo(); }));
    idRecompensa_ = rewardBasedVideo->OnAdRewarded.subscribe(mientrasViva(
        *this, [](QorAdmobController& c, const AdmobReward& r) { c.handlerDarRecompensa(r); }));
}

void QorAdmobController::handlerIncentivadoListo() {
    logInfo("aaa QorAdmobController-240: Incentivado Admob cargado");
    // Raised before the mediation controller is told, so a listener that asks isIncentivadoListo
    // during the notification gets true.
    incentivadoListo = true;
    latenciaIncentivado_ = segundosMotor() - inicioIncentivado_;
    if (PubliController* p = iac()) p->IncentivadoCargado("Admob");
}

// The reward's contents are ignored; only the network's name is passed on.
void QorAdmobController::handlerDarRecompensa(const AdmobReward&) {
    incentivadoListo = false;
    if (PubliController* p = iac()) p->RecompensaIncentivado("Admob");
}

// The placement index is ignored, since one video serves all placements.
bool QorAdmobController::isIncentivadoListo(int) {
    return incentivadoListo;
}

void QorAdmobController::mostrarIncentivado(int indice) {
    // Lowered whether or not the video shows; only the next load event raises it again. The choice
    // below relies on the SDK's own isLoaded, not on this flag. Unlike interstitials, no new load
    // starts here, so cargarIncentivado must be called for the next video.
    incentivadoListo = false;
    // Before any cargarIncentivado there is no video to ask: the next network serves.
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        InformeMediacion::registrar("incentivado", indice, red, ResultadoRed::Mostrado,
                                    latenciaIncentivado_);
        rewardBasedVideo->show();
    } else {
        InformeMediacion::registrar("incentivado", indice, red, ResultadoRed::Saltado, -1,
                                    "not loaded");
        PubliController::cargarSiguienteIncentivado(indice);
    }
}

// ---- placeholders ---------------------------------------------------------------------

void QorAdmobController::mostrarBannerEditorTests() {
    // Index 0 is the banner placeholder and 1 the interstitial one; each show and hide pair must
    // use the same index.
    activarHijo(*this, 0, true);
}
void QorAdmobController::ocultarBannerEditorTests() {
    activarHijo(*this, 0, false);
}
void QorAdmobController::mostrarInterstitialEditorTests() {
    activarHijo(*this, 1, true);
}
void QorAdmobController::cerrarInterEditorTests() {
    activarHijo(*this, 1, false);
}

}  // namespace bc
