#pragma once
// The five-star rating dialog. A star button chooses one to five stars (stored
// in "RateToSend"); sending marks the app rated ("IsRated"), opens the store
// page for four or five stars, shows a thank-you toast by the number of stars
// and closes the dialog three seconds later. Texts are English unless the
// scene's translations say otherwise: the first entry is the fallback and the
// last entry for the device's language wins.

#include <memory>
#include <string>
#include <vector>

#include "app/toastMessage.h"
#include "common/LanguageText.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bc {

class RateUs : public Component {
  public:
    // Scene fields.
    std::vector<std::weak_ptr<Button>> stars;  // in order of star count
    std::weak_ptr<Text> title, description, btn_send_text, btn_cancel;
    std::weak_ptr<toastMessage> thanks;
    std::weak_ptr<GameObject> mainMessageCanvas;  // hidden while the thank-you shows
    std::weak_ptr<GameObject> btn_send;
    std::weak_ptr<GameObject> fondo;  // carries the background's UI image
    std::shared_ptr<Sprite> estrellaSin, estrellaCon;
    std::shared_ptr<Sprite> fondoSprite1, fondoSprite2;  // before and after a star is chosen
    std::string urlAndroid;                              // where the user rates
    std::vector<LanguageText> languagesTexts;

    static constexpr Color kAcento{1 / 255.0f, 135 / 255.0f, 95 / 255.0f, 1.0f};
    static constexpr Color kFondo = Color::white();

    // The first showing: empty stars, the first background, texts and colours.
    void start() override;
    // Fills stars 1 to num, switches the background, shows send, stores num.
    void StarPressed(int num);
    // Marks rated, opens the store page for 4 or 5 stars, thanks the user.
    void SendRate();
    // Shows send again, empties the stars and hides the dialog.
    void CloseRateUs();

    // The texts the dialog uses on this device (built-in English, the first
    // translation, then every translation for the device's language).
    LanguageText textos() const;
    // The built-in English texts, used when there are no translations.
    static LanguageText textosIngles();

  private:
    Routine agradecer();
};

}  // namespace bc
