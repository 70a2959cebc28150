/*
 * Turns one ad request of a flow into a single call on a controller of the running app.
 * requestHouseAd picks the route and checks that the controller's static pointer is set, then a
 * helper maps the request's kind to a call. True means the request was handed over, not that an ad
 * appeared, since nothing is read back from the controllers. Without BC_FLOW_WITH_APP the same
 * function refuses with a reason, so callers need no switch of their own.
 */
#include "hosts/flow/HouseAdsSteps.h"

#ifdef BC_FLOW_WITH_APP
#include "ads/PubliController.h"
#include "houseads/QorNuestraController.h"
#endif

namespace bc {

#ifdef BC_FLOW_WITH_APP

namespace {

// Straight to the house network, as its turn in a waterfall asks it.
void pedirALaRedPropia(QorNuestraController& nuestra, const RequestAd& a) {
    using K = RequestAd::Kind;
    switch (a.kind) {
        case K::Banner:
            nuestra.mostrarBanner(a.placement);
            break;
        case K::Interstitial:
            nuestra.mostrarInterstitial(a.placement);
            break;
        case K::Rewarded:
            nuestra.mostrarIncentivado(a.placement);
            break;
        case K::PreloadRewarded:
            nuestra.cargarIncentivado();
            break;
        case K::Page:
            nuestra.mostrarURL(a.url);
            break;
        case K::PolicyPage:
            // The address is the controller's own; a.url is not read for this kind.
            nuestra.mostrarURL(nuestra.linkPoliticas);
            break;
    }
}

// Through the mediation controller, as a screen's button asks.
void pedirALaMediacion(PubliController& publi, const RequestAd& a) {
    using K = RequestAd::Kind;
    switch (a.kind) {
        case K::Banner:
            publi.cargarBanner(a.placement);
            break;
        case K::Interstitial:
            PubliController::cargarInter(a.placement);
            break;
        case K::Rewarded:
            publi.mostrarIncentivado(a.placement);
            break;
        case K::PreloadRewarded:
            publi.cargarIncentivado();
            break;
        case K::Page:
        case K::PolicyPage:
            break;  // pages are the house network's alone
    }
}

}  // namespace

bool requestHouseAd(const RequestAd& a, std::string& why) {
    // Page kinds go direct even when houseNetwork is false: the mediation helper ignores them, so
    // sending one there would return true with nothing asked.
    const bool direct =
        a.houseNetwork || a.kind == RequestAd::Kind::Page || a.kind == RequestAd::Kind::PolicyPage;
    if (direct) {
        if (!QorNuestraController::esta) {
            why = "the house network's controller has not started";
            return false;
        }
        pedirALaRedPropia(*QorNuestraController::esta, a);
        return true;
    }
    if (!PubliController::publiController) {
        why = "the mediation controller has not started";
        return false;
    }
    pedirALaMediacion(*PubliController::publiController, a);
    return true;
}

#else

bool requestHouseAd(const RequestAd&, std::string& why) {
    why = "this runner was built without the app";
    return false;
}

#endif

}  // namespace bc
