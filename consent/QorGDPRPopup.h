#pragma once
// The ad-consent popup: asks users in the European Union, once, whether they
// want to keep seeing ads relevant to them, and lists a privacy-policy link per
// ad network. The answer is stored under "GDPR_Aceptado": 1 accepted, 2
// rejected, 0 or absent not answered. The panel is child 0 of the popup's object.
//
// `inicializarPopup` runs once per run, after the mediation controller has
// initialised its network controllers; the splash menu's ad-settings button
// re-opens the panel through `esta`. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class QorControladorRedParent;

class QorGDPRPopup : public Component {
  public:
    static QorGDPRPopup* esta;  // the popup instance, set when it starts
    // Opens a page in the app's full-screen web view; the start-up scene
    // connects it to the house-ad controller. Unset, a policy link logs a
    // warning and opens nothing.
    static std::function<void(const std::string& url)> abrirPagina;

    // ---- scene settings ------------------------------------------------------------
    std::weak_ptr<GameObject> contenedorLinks;  // child i: the link of network controller i
    std::weak_ptr<GameObject> texto_general;    // holds the explanatory text
    std::weak_ptr<GameObject> pregunta;         // holds the question
    std::weak_ptr<GameObject> aceptar;          // its label: the first text in its hierarchy
    std::weak_ptr<GameObject> rechazar;

    // Whether the device country (QorAnaliticaController::pais), upper-cased,
    // is part of the EU list; an empty country is.
    static bool isEurope();
    static bool isEurope(std::string_view pais);
    // Labels and binds one link per network controller of the mediation, then
    // shows the panel to EU users who have not answered, in Spanish on a
    // Spanish device.
    static void inicializarPopup();

    void mostrarPopupGDPR();
    void clickAceptar();   // stores 1
    void clickRechazar();  // stores 2
    void clickPoliticas(const QorControladorRedParent& cr);

    // The Spanish texts.
    static const std::string kTextoGeneralEs;
    static constexpr std::string_view kPreguntaEs =
        "¿Continuar viendo anuncios relevantes para ti?";
    static constexpr std::string_view kAceptarEs = "Aceptar";
    static constexpr std::string_view kRechazarEs = "Rechazar";

    void start() override;
    void onDestroy() override;

  private:
    void responder(int respuesta);
    void ponerTextosEspanol();
    void prepararLinks();
};

}  // namespace bc
