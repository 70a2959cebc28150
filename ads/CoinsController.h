#pragma once
// The rewarded-coins counter: one coin per reward earned, kept in the
// preference store under "Coins". It shows its reward button when a rewarded
// video is ready and logs interstitial openings and closings. The total shows
// in the UI text on its own object; the first UI text in the button's hierarchy
// collects the networks that reported a ready video.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/IncentivadoEventArgs.h"
#include "ads/InterstitialEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace bc {

class PubliController;

class CoinsController : public Component {
  public:
    // The reward button; a UI text sits in its hierarchy.
    std::weak_ptr<GameObject> botonRecompensa;

    // One more coin, stored and flushed at once.
    void sumarMoneda();
    int monedas() const { return coins; }

    void activarBotonRecomensa(PubliController& sender, const IncentivadoEventArgs& args);
    void sumarMonedasPorRecompensa(PubliController& sender, const IncentivadoEventArgs& args);
    void interAbierto(PubliController& sender, const InterstitialEventArgs& args);
    void interCerrado(PubliController& sender, const InterstitialEventArgs& args);

    void start() override;
    void onDestroy() override;

  private:
    void mostrarTotal();

    int coins = 0;
    std::weak_ptr<PubliController> publi_;
    std::uint64_t listeners_[4] = {};
};

}  // namespace bc
