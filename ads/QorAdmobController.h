#pragma once
// The network controller for Google AdMob ("Admob"): banners, interstitials
// and rewarded videos through the Google Mobile Ads SDK. Requests ask for
// non-personalised ads ("npa" = "1") unless the user accepted personalised
// ones ("GDPR_Aceptado" 1, also when never asked).
//
// Every SDK event reaches it on the main thread; one that arrives after the
// controller is gone does nothing.

#include <memory>
#include <string>

#include "ads/QorControladorRedParent.h"
#include "platform/admob/AdmobSdk.h"

namespace bc {

class PubliController;

class QorAdmobController : public QorControladorRedParent {
  public:
    // The current interstitial, class-wide; replaced after every showing request.
    static std::shared_ptr<AdmobInterstitial> interstitial;
    std::shared_ptr<AdmobBannerView> bannerView;     // the last banner view made
    AdmobRewardedVideo* rewardBasedVideo = nullptr;  // once cargarIncentivado has run

    // Google's published test ids until the scene sets real ones.
    std::string AdmobAppID = "ca-pub-00000000000";
    std::string AdmobBanner = "ca-app-pub-3940256099942544/6300978111";
    std::string AdmobInter = "ca-app-pub-3940256099942544/1033173712";
    std::string AdmobIncentivado = "ca-app-pub-3940256099942544/5224354917";
    std::string AdmobNativo = "ca-app-pub-3940256099942544/2247696110";  // no operation uses it

    void inicializar(PubliController& iac) override;
    bool isIncentivadoListo(int indice) override;
    void mostrarBanner(int indice) override;
    void mostrarIncentivado(int indice) override;
    void mostrarInterstitial(int indice) override;
    void ocultarBanner() override;
    void cargarIncentivado() override;

    // A fresh interstitial for AdmobInter, loading.
    void RequestInterstitial();
    // A fresh ad request, with "npa" = "1" unless personalised ads were accepted.
    AdRequest crearPeticion() const;
    void handlerIncentivadoListo();
    void handlerDarRecompensa(const AdmobReward& reward);

    // Placeholders for trying the screens by hand: the object's first child
    // stands for a banner, the second for an interstitial.
    void mostrarBannerEditorTests();
    void ocultarBannerEditorTests();
    void mostrarInterstitialEditorTests();
    void cerrarInterEditorTests();

    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    AdmobSdk* sdk() const;
    PubliController* iac() const;

    static bool inicializado;
    static int ultimoIndiceBanner;

    std::weak_ptr<PubliController> iac_;
    bool incentivadoListo = false;
    bool marcoPersistente_ = false;  // this object set `inicializado`
    SdkEvent<>::Id idListo_ = 0;
    SdkEvent<const AdmobReward&>::Id idRecompensa_ = 0;
    // For the mediation report: when the current loads started, and how the
    // last interstitial load answered.
    double inicioInter_ = 0, inicioBanner_ = 0, inicioIncentivado_ = 0;
    double latenciaInter_ = -1, latenciaIncentivado_ = -1;
    int estadoInter_ = 0;  // 0 loading, 1 loaded, 2 no fill, 3 error
    std::string mensajeInter_;
};

}  // namespace bc
