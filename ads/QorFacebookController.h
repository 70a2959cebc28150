#pragma once
// The network controller for Facebook Audience Network ("Facebook"): banners,
// interstitials and rewarded videos through the Audience Network SDK, each ad
// object registered with the controller's object. It passes no consent
// information of its own. The reward is reported at the rewarded video's
// impression, as the video starts.
//
// Every SDK event reaches it on the main thread; one that arrives after the
// controller is gone does nothing.

#include <memory>
#include <string>

#include "ads/QorControladorRedParent.h"
#include "platform/audiencenetwork/AudienceNetworkSdk.h"

namespace bc {

class PubliController;

class QorFacebookController : public QorControladorRedParent {
  public:
    std::string idBannerFacebook = "00000000000000000_0000000000000000000";
    std::string idInterFacebook = "00000000000000000_0000000000000000000";
    std::string idIncentivadoFacebook = "00000000000000000_0000000000000000000";

    void inicializar(PubliController& iac) override;
    bool isIncentivadoListo(int indice) override;
    void mostrarBanner(int indice) override;
    void mostrarIncentivado(int indice) override;
    void mostrarInterstitial(int indice) override;
    void ocultarBanner() override;
    void cargarIncentivado() override;

    void RequestInterstitial();

    // Placeholders for trying the screens by hand: the first child stands for
    // an interstitial, the second for a banner.
    void mostrarInterstitialEditorTests();
    void cerrarInterEditorTests();
    void mostrarBannerEditorTests();
    void ocultarBannerEditorTests();

    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    AudienceNetworkSdk* sdk() const;
    PubliController* iac() const;

    static bool inicializado;

    std::weak_ptr<PubliController> iac_;
    std::shared_ptr<AudienceNetworkAdView> adView;
    std::shared_ptr<AudienceNetworkInterstitial> interstitialAd;
    std::shared_ptr<AudienceNetworkRewardedVideo> rewardedVideoAd;
    bool InterstitialIsLoaded = false;
    bool IncentivadoIsLoaded = false;
    bool marcoPersistente_ = false;
    // For the mediation report.
    double inicioInter_ = 0, latenciaInter_ = -1, inicioIncentivado_ = 0, latenciaIncentivado_ = -1,
           inicioBanner_ = 0;
    std::string falloInter_;
};

}  // namespace bc
