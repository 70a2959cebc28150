#pragma once
// The splash menu's buttons: start, the settings panel toggle, share-app,
// privacy policy, ad settings, rate us, more apps. While the menu is up it
// keeps banners off it: every frame it hides them.
//
// The ad hooks reach the mediation controller, the consent popup and the
// in-app web view through their class-wide fields; when one is absent (a
// scene started without the persistent controllers) the hook logs a warning
// and does nothing.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class splashScript : public Component {
  public:
    // Scene fields.
    std::weak_ptr<GameObject> panelSettings;       // the settings panel
    std::weak_ptr<GameObject> panelSettingsFondo;  // shown while the settings panel is closed
    int settingsMostrado = 0;                      // 1 while the settings panel is shown

    // Shows a page in the app's full-screen web view (the house-ad
    // controller's); false when there is none to show it. The start-up scene
    // connects it; unset, the privacy policy logs a warning and opens nothing.
    static std::function<bool(const std::string& url)> mostrarURL;

    // Stops all music, loads "0_PonerCaras", then asks for interstitial 0.
    void startPressed();
    // Shows the settings panel (from 0) or hides it (from 1); other values do nothing.
    void settingsPressed();
    // Copies the store-page link to the clipboard; nothing is shown.
    void Shareapp();
    // Opens the store-app address of the app's page with the system.
    void rateus();
    // Loads "0_Splash" and leaves the music alone.
    void goToSplash();
    // Shows the privacy-policy page (the setting) in the app's web view.
    void policy();
    // Opens the ad-consent popup.
    void AdSettings();
    // Asks for the more-apps interstitial, placement 1; it moves the pacing
    // clock like any other request.
    void moreapps();

    // Hides every banner, each frame the menu is up.
    void update() override;
};

}  // namespace bc
