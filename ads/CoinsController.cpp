/*
 * Keeps the player's coin count and ties it to the ad events of the mediation controller. start()
 * loads the stored count, shows it and subscribes four handlers. A ready rewarded video then
 * reveals the reward button, and a reward hides it again and goes through sumarMoneda, which saves
 * the new total before redrawing it. onDestroy() undoes the subscriptions with the ids that
 * start() kept.
 */
#include "ads/CoinsController.h"

#include <limits>

#include "ads/PubliController.h"
#include "common/StoredEntries.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace bc {

void CoinsController::start() {
    // Loaded and drawn before the controller is looked up, so the saved total shows even when
    // start() returns early below.
    coins = engine().services().get<PreferenceStore>().getInt(claves::kCoins, 0);
    mostrarTotal();

    logInfo("aaa CoinsController-30: Suscribiendo a los eventos de PubliController");
    PubliController* publi = PubliController::publiController;
    if (!publi) {
        logError("aaa CoinsController-33: No hay PubliController: no se cuentan recompensas");
        return;
    }
    // A weak handle, so onDestroy can tell whether the controller is still there without keeping
    // it alive.
    publi_ = publi->handle<PubliController>();
    auto self = shared_from_this();
    listeners_[0] = publi->OnIncentivadoCargado.add(
        self,
        [this](PubliController& s, const IncentivadoEventArgs& a) { activarBotonRecomensa(s, a); });
    listeners_[1] = publi->DarRecompensaIncentivado.add(
        self, [this](PubliController& s, const IncentivadoEventArgs& a) {
            sumarMonedasPorRecompensa(s, a);
        });
    listeners_[2] = publi->OnInterstitialOpened.add(
        self, [this](PubliController& s, const InterstitialEventArgs& a) { interAbierto(s, a); });
    listeners_[3] = publi->OnInterstitialClosed.add(
        self, [this](PubliController& s, const InterstitialEventArgs& a) { interCerrado(s, a); });
}

void CoinsController::onDestroy() {
    std::shared_ptr<PubliController> publi = publi_.lock();
    // Also the way out when start() found no controller: publi_ was then left empty and there is
    // nothing to unsubscribe.
    if (!publi) return;
    publi->OnIncentivadoCargado.remove(listeners_[0]);
    publi->DarRecompensaIncentivado.remove(listeners_[1]);
    publi->OnInterstitialOpened.remove(listeners_[2]);
    publi->OnInterstitialClosed.remove(listeners_[3]);
}

void CoinsController::activarBotonRecomensa(PubliController&, const IncentivadoEventArgs& args) {
    logInfo("aaa CoinsController-50: Incentivado listo en " + args.Red);
    std::shared_ptr<GameObject> boton = botonRecompensa.lock();
    if (!boton) return;
    boton->setActive(true);
    if (auto* label = boton->getComponentInChildren<Text>(true)) {
        // Appended, so two networks reporting in turn leave both names on the label until a reward
        // resets it.
        label->text += args.Red + " Lista! ";
    }
}

void CoinsController::sumarMonedasPorRecompensa(PubliController&,
                                                const IncentivadoEventArgs& args) {
    logInfo("aaa CoinsController-60: Recompensa de " + args.Red);
    if (std::shared_ptr<GameObject> boton = botonRecompensa.lock()) {
        if (auto* label = boton->getComponentInChildren<Text>(true)) {
            // Assigned rather than appended: this drops the network names collected by
            // activarBotonRecomensa, and the next ready video starts from the plain caption.
            label->text = "Mostrar Incentivado Admob (+1 Coin)";
        }
        boton->setActive(false);
    }
    sumarMoneda();
}

void CoinsController::sumarMoneda() {
    // The total never wraps round to a negative count.
    if (coins < std::numeric_limits<int>::max()) ++coins;
    PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    prefs.setInt(claves::kCoins, coins);
    prefs.flush();
    mostrarTotal();
}

void CoinsController::interAbierto(PubliController&, const InterstitialEventArgs& args) {
    logInfo("bbb: Inter abierto: " + args.Red);
}

void CoinsController::interCerrado(PubliController&, const InterstitialEventArgs& args) {
    logInfo("bbb: Inter cerrado: " + args.Red);
}

void CoinsController::mostrarTotal() {
    // An object without a text component counts coins all the same; it just shows nothing.
    if (auto* label = getComponent<Text>()) label->text = "Coins: " + std::to_string(coins);
}

}  // namespace bc
