#pragma once
// The splash menu's buttons: start, the settings panel toggle, share-app,
// privacy policy, ad settings, rate us, more apps.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class splashScript : public Component {
  public:
    // Scene fields.
    std::weak_ptr<GameObject> panelSettings;       // the settings panel
    std::weak_ptr<GameObject> panelSettingsFondo;  // shown while the settings panel is closed
    int settingsMostrado = 0;                      // 1 while the settings panel is shown

    // Stops all music, then loads "0_PonerCaras".
    void startPressed();
    // Shows the settings panel (from 0) or hides it (from 1); other values do nothing.
    void settingsPressed();
    // Copies the store-page link to the clipboard; nothing is shown.
    void Shareapp();
    // Opens the store-app address of the app's page with the system.
    void rateus();
    // Loads "0_Splash" and leaves the music alone.
    void goToSplash();
    // Hooks the privacy-policy page, the consent popup and the more-apps
    // interstitial fill in; until they run these only say so in the log.
    void policy();
    void AdSettings();
    void moreapps();
};

}  // namespace bc
