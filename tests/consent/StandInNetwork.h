#pragma once
// A network controller for the consent tests: it carries a key, a public name
// and a policy page, and has no ad to give, so every request passes on to the
// next network as the contract asks.

#include <string>

#include "ads/PubliController.h"
#include "ads/QorControladorRedParent.h"

namespace bc {

class StandInNetwork : public QorControladorRedParent {
  public:
    StandInNetwork(std::string key, std::string name, std::string policy) {
        red = std::move(key);
        nombrePublico = std::move(name);
        linkPoliticas = std::move(policy);
    }
    void inicializar(PubliController& iac) override { iac_ = &iac; }
    void mostrarBanner(int indice) override {
        if (iac_) iac_->cargarSiguienteBanner(indice);
    }
    void ocultarBanner() override {}
    void mostrarInterstitial(int indice) override { PubliController::cargarSiguienteInter(indice); }
    void cargarIncentivado() override {}
    bool isIncentivadoListo(int) override { return false; }
    void mostrarIncentivado(int indice) override {
        PubliController::cargarSiguienteIncentivado(indice);
    }

  private:
    PubliController* iac_ = nullptr;  // the mediation controller outlives its table
};

}  // namespace bc
