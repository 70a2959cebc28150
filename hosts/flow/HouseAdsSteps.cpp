#include "hosts/flow/HouseAdsSteps.h"

#ifdef BC_FLOW_WITH_APP
#include "ads/PubliController.h"
#include "houseads/QorNuestraController.h"
#endif

namespace bc {

bool requestHouseAd(const AdRequest& a, std::string& why) {
#ifdef BC_FLOW_WITH_APP
    QorNuestraController* nuestra = QorNuestraController::esta;
    const bool direct = a.houseNetwork || a.kind == AdRequest::Kind::Page ||
                        a.kind == AdRequest::Kind::PolicyPage;
    if (direct && !nuestra) {
        why = "the house network's controller has not started";
        return false;
    }
    switch (direct ? a.kind : AdRequest::Kind::Page) {
        case AdRequest::Kind::Banner:
            nuestra->mostrarBanner(a.placement);
            return true;
        case AdRequest::Kind::Interstitial:
            nuestra->mostrarInterstitial(a.placement);
            return true;
        case AdRequest::Kind::Rewarded:
            nuestra->mostrarIncentivado(a.placement);
            return true;
        case AdRequest::Kind::PreloadRewarded:
            nuestra->cargarIncentivado();
            return true;
        case AdRequest::Kind::Page:
            if (!direct) break;
            nuestra->mostrarURL(a.url);
            return true;
        case AdRequest::Kind::PolicyPage:
            nuestra->mostrarURL(nuestra->linkPoliticas);
            return true;
    }
    PubliController* publi = PubliController::publiController;
    if (!publi) {
        why = "the mediation controller has not started";
        return false;
    }
    switch (a.kind) {
        case AdRequest::Kind::Banner:
            publi->cargarBanner(a.placement);
            break;
        case AdRequest::Kind::Interstitial:
            PubliController::cargarInter(a.placement);
            break;
        case AdRequest::Kind::Rewarded:
            publi->mostrarIncentivado(a.placement);
            break;
        case AdRequest::Kind::PreloadRewarded:
            publi->cargarIncentivado();
            break;
        case AdRequest::Kind::Page:
        case AdRequest::Kind::PolicyPage:
            break;
    }
    return true;
#else
    (void)a;
    why = "this runner was built without the app";
    return false;
#endif
}

}  // namespace bc
