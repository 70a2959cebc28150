#pragma once
// The contract every ad network controller fulfils. The mediation controller
// knows the networks only through it. `indice` is always a placement index of
// the matching kind, counted from 0.

namespace bc {

class PubliController;

class QorControladorRed {
  public:
    virtual ~QorControladorRed() = default;

    // Once per run, after the remote configuration has been applied: keep `iac`
    // and start the network. The other operations are only called after this.
    virtual void inicializar(PubliController& iac) = 0;
    // Load and show a banner; when none loads, call iac.cargarSiguienteBanner(indice).
    virtual void mostrarBanner(int indice) = 0;
    // Remove this network's banner; harmless when none is shown.
    virtual void ocultarBanner() = 0;
    // Show a ready interstitial now, or call iac.cargarSiguienteInter(indice) at once.
    // Opening and closing are reported with InterstitialOpened / InterstitialCerrado.
    virtual void mostrarInterstitial(int indice) = 0;
    // Start loading a rewarded video; report it ready with IncentivadoCargado(red).
    virtual void cargarIncentivado() = 0;
    virtual bool isIncentivadoListo(int indice) = 0;
    // Show the ready rewarded video, or call iac.cargarSiguienteIncentivado(indice).
    // A due reward is reported with RecompensaIncentivado(red).
    virtual void mostrarIncentivado(int indice) = 0;
};

}  // namespace bc
