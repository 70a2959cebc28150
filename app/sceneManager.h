#pragma once
// Navigation buttons of the scenes after the splash menu. Every operation is
// bound to a button. The music calls need the player (MusicManager::Instance);
// without one the music is skipped with a warning and the navigation goes on.

#include "platform/engine/Component.h"

namespace bc {

class sceneManager : public Component {
  public:
    // Stops all music; loads "0_PonerCaras".
    void startPressed();
    // Stops all music; loads "0_2_ElegirEscena".
    void goToDanceSelect();
    // Reads "baile" [1]: 1 to 8 load that dance, anything else "1 Ritmo de la
    // noche". Writes nothing and leaves the music alone.
    void goToDance();
    // Stores "baile" = n: 1 to 8 load that dance, anything else "1-Piano".
    void goToDance(int n);
    // Stops all music, starts the menu music, loads "0_Splash".
    void goToSplash();
    // Banner placement 0; and every banner hidden. Without the mediation
    // controller each logs a warning and does nothing.
    void ponerBanner();
    void quitarBanner();
};

}  // namespace bc
