#pragma once
// The network controller for the engine vendor's ad network ("Ludora"):
// banners and interstitials (placements "banner" and "video") through the
// vendor's ad SDK; no rewarded videos. The SDK reports through one listener,
// an InterListener: every error it reports moves the waterfall of the last
// banner placement this controller was asked for (placement 0 before any).
//
// Every SDK call reaches it on the main thread; one that arrives after the
// controller is gone does nothing.

#include <memory>
#include <string>

#include "ads/QorControladorRedParent.h"
#include "platform/vendorads/VendorAdsSdk.h"

namespace bc {

class PubliController;

class QorLudoraAdsController : public QorControladorRedParent {
  public:
    // The SDK's listener. It keeps only a checkable handle to its controller.
    class InterListener : public VendorAdsListener {
      public:
        explicit InterListener(std::weak_ptr<QorLudoraAdsController> controlador)
            : controlador_(std::move(controlador)) {}
        void onAdsReady(const std::string& placementId) override;
        void onAdsError(const std::string& message) override;
        void onAdsDidStart(const std::string& placementId) override;
        void onAdsDidFinish(const std::string& placementId, ShowResult result) override;

      private:
        PubliController* iac() const;
        std::weak_ptr<QorLudoraAdsController> controlador_;
    };

    std::string appID = "0000000";  // the app's game id in the vendor's service
    bool modoTest = false;          // ask the SDK for test ads
    bool inicializado = false;      // this object has been marked to survive scene loads

    void inicializar(PubliController& iac) override;
    bool isIncentivadoListo(int indice) override;
    void mostrarBanner(int indice) override;
    void mostrarIncentivado(int indice) override;
    void mostrarInterstitial(int indice) override;
    void ocultarBanner() override;
    void cargarIncentivado() override;

    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    VendorAdsSdk* sdk() const;
    PubliController* iac() const;

    static int ultimoIndiceBanner;

    std::weak_ptr<PubliController> iac_;
    std::shared_ptr<InterListener> listener_;
    // For the mediation report.
    double inicioVideo_ = 0, latenciaVideo_ = -1, inicioBanner_ = 0;
    std::string errorVideo_;
};

}  // namespace bc
