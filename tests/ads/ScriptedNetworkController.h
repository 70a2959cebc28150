#pragma once
// A network controller whose answers the test scripts: for each banner,
// interstitial or rewarded request it has an ad (and shows it) or passes the
// request on to the next network, exactly as the contract asks. Every call is
// recorded as "<key> <what>" into a list shared by all controllers of a test,
// so the order across networks can be checked.

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/PubliController.h"
#include "ads/QorControladorRedParent.h"
#include "platform/engine/Engine.h"

namespace bc::test {

using AdCalls = std::shared_ptr<std::vector<std::string>>;

inline AdCalls makeAdCalls() {
    return std::make_shared<std::vector<std::string>>();
}

// The answers to one kind of request: taken one per call from `next`, then `otherwise`.
struct AdScript {
    std::deque<bool> next;
    bool otherwise = false;

    bool take() {
        if (next.empty()) return otherwise;
        const bool has = next.front();
        next.pop_front();
        return has;
    }
};

class ScriptedNetworkController : public QorControladorRedParent {
  public:
    ScriptedNetworkController(std::string key, AdCalls calls)
        : key_(std::move(key)), calls_(std::move(calls)) {}

    AdScript banner, inter, incentivado;
    bool listo = false;  // what isIncentivadoListo answers
    // A shown interstitial reports its opening at once (and its closing on closeInter()).
    bool reportsOpening = true;
    // A rewarded video that becomes ready reports it from cargarIncentivado.
    bool reportsReady = false;
    bool throwsInInicializar = false;
    bool throwsInCargarIncentivado = false;
    bool throwsInOcultarBanner = false;

    PubliController* iac = nullptr;
    int inicializarCount = 0;

    // Sets the texts as every controller does when it wakes.
    void awake() override {
        red = key_;
        nombrePublico = key_ + " Ads";
        linkPoliticas = "https://policies.example/" + key_;
    }

    // Survives scene loads, as every network controller does once it starts.
    void start() override { engine().dontDestroyOnLoad(gameObject()); }

    void inicializar(PubliController& publi) override {
        record("inicializar");
        ++inicializarCount;
        iac = &publi;
        if (throwsInInicializar) throw std::runtime_error(key_ + " failed to start");
    }
    void mostrarBanner(int indice) override {
        if (banner.take()) {
            record("shows banner " + std::to_string(indice));
        } else {
            record("passes banner " + std::to_string(indice));
            iac->cargarSiguienteBanner(indice);
        }
    }
    void ocultarBanner() override {
        record("ocultarBanner");
        if (throwsInOcultarBanner) throw std::runtime_error(key_ + " cannot hide");
    }
    void mostrarInterstitial(int indice) override {
        if (inter.take()) {
            record("shows inter " + std::to_string(indice));
            if (reportsOpening) iac->InterstitialOpened(red);
        } else {
            record("passes inter " + std::to_string(indice));
            PubliController::cargarSiguienteInter(indice);
        }
    }
    void cargarIncentivado() override {
        record("cargarIncentivado");
        if (throwsInCargarIncentivado) throw std::runtime_error(key_ + " cannot preload");
        if (reportsReady) iac->IncentivadoCargado(red);
    }
    bool isIncentivadoListo(int) override { return listo; }
    void mostrarIncentivado(int indice) override {
        if (incentivado.take()) {
            record("shows rewarded " + std::to_string(indice));
        } else {
            record("passes rewarded " + std::to_string(indice));
            PubliController::cargarSiguienteIncentivado(indice);
        }
    }

    // The SDK's closing of a shown interstitial, the reward of a shown video.
    void closeInter() { iac->InterstitialCerrado(red); }
    void reward() { iac->RecompensaIncentivado(red); }

  private:
    void record(const std::string& what) { calls_->push_back(key_ + " " + what); }

    std::string key_;
    AdCalls calls_;
};

}  // namespace bc::test
