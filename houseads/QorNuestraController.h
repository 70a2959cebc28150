#pragma once
// The house network's controller (key "Nuestra"): it fetches the campaign
// catalogue once per run, rotates over its campaigns to pick each banner,
// interstitial and rewarded page, and shows them in in-app web views with the
// tracking query. It also owns the full-screen view any page of the app is
// shown in (mostrarURL).
//
// Children of its object, by index (ConstruirNuestra builds them):
//   0  full-screen container: child 0 holds the full-screen views, child 1 is
//      the full-screen close button
//   1  banner holder
//   2  rewarded container: child 0 holds the rewarded views, child 1 is the
//      rewarded close button, whose child 1 is the countdown
// Everything runs on the main thread; the views call back from the frame's input step.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/QorControladorRedParent.h"
#include "ads/QorUbicacion.h"
#include "houseads/QorCampanya.h"
#include "platform/engine/Routine.h"

namespace bc {

class JsonNode;
class PubliController;
class Text;
class WebView;

class QorNuestraController : public QorControladorRedParent {
  public:
    // The most recently started controller; the consent popup and the splash
    // menu reach mostrarURL through it.
    static QorNuestraController* esta;
    // The first controller has been made persistent.
    static bool inicializado;

    // ---- the network contract ---------------------------------------------
    void inicializar(PubliController& iac) override;
    bool isIncentivadoListo(int indice) override;
    void mostrarBanner(int indice) override;
    void mostrarIncentivado(int indice) override;
    void mostrarInterstitial(int indice) override;
    void ocultarBanner() override;
    void cargarIncentivado() override;

    // ---- pages ----------------------------------------------------------------
    // Any page in the full-screen view with its close button, as it is: no
    // tracking query.
    void mostrarURL(const std::string& url_externo);
    // The address opened with the system, outside the app.
    void linkDirectoAURL(const std::string& url_externo);
    static void linkDIrectoAURLEstatico(const std::string& url_externo);
    // Close actions, bound to the close buttons and run by the back key.
    void clickCerrarInter();
    // Ignored while the countdown runs; closing an open view gives the reward.
    void clickCerrarIncentivado();
    // Close buttons and countdown laid out from the screen size.
    void ajustarBotonCerrar();

    // ---- the catalogue ----------------------------------------------------------
    Routine solicitarCampanyas();
    // The request's address: keys as they are, every value percent-encoded.
    std::string urlCampanyas(const std::string& baseUrl) const;
    // Parses a catalogue body and sets campanyas; false (logged) when it is none.
    bool aplicarCampanyas(const std::string& body);
    // Absent when the root has no elements. A campaign without resources ends
    // the reading: its slot and every later one stay empty.
    static std::optional<std::vector<std::optional<QorCampanya>>> GetCampanyasFromJson(
        const JsonNode& node);
    static std::optional<std::vector<QorRecurso>> GetRecursosFromJson(const JsonNode& node);

    // One rotation step over the campaigns for a kind ("Banner", "Interstitial",
    // "Nativo", "Incentivado"); it moves indiceCampanya, shared by every kind.
    struct Rotacion {
        enum class Resultado { Encontrado, NadaEncontrado, Fallo };
        Resultado resultado = Resultado::Fallo;
        QorRecurso recurso;
        std::string idCampanya;
        int idAppCampanya = -1;
    };
    Rotacion rotar(const std::string& tipo);

    // The ten tracking parameters ("&app_origen=..."), each value
    // percent-encoded; empty when the placement entry is missing.
    static std::string parametrosSeguimiento(const Rotacion& elegido,
                                             const std::vector<QorUbicacion>& ubicaciones,
                                             int indice);
    // `url` with the events flag ("?" or "&" as it needs) and the parameters.
    static std::string direccionPagina(const std::string& url, const std::string& parametros);

    // The catalogue: absent until a reply with campaigns has been parsed.
    std::optional<std::vector<std::optional<QorCampanya>>> campanyas;
    int indiceCampanya = 0;
    // End of the rewarded countdown, mediation-clock seconds; 0 or less: unlocked.
    std::int64_t incentivadoBloqueadoHasta = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    enum class Vista { Banner, PantallaCompleta, Incentivado };
    // A new view on a new object under `padre` (a scene root when null).
    std::weak_ptr<GameObject> crearVista(Vista cual, GameObject* padre);
    // The full-screen open sequence shared by interstitials, rewarded ads and pages.
    std::weak_ptr<GameObject> abrirVista(Vista cual, const std::string& url);
    // http(s) addresses load directly; a plain file name is copied from the
    // packaged assets first; anything else is refused.
    void cargar(std::weak_ptr<GameObject> vista, const std::string& url);
    Routine copiarYCargar(std::weak_ptr<GameObject> vista, std::string nombre);
    void alCargar(Vista cual, const std::string& url);
    WebView* vista(const std::weak_ptr<GameObject>& objeto) const;
    void destruirVista(std::weak_ptr<GameObject>& objeto);
    GameObject* hijo(int i) const;
    void mostrarHijo(int i, bool visible);

    std::weak_ptr<GameObject> webViewInter;
    std::weak_ptr<GameObject> webViewBanner;
    std::weak_ptr<GameObject> webViewIncentivado;
    std::weak_ptr<GameObject> botonCerrarInterstitial;
    std::weak_ptr<GameObject> botonCerrarIncentivado;
    std::weak_ptr<GameObject> contador;
    std::weak_ptr<Text> contadorIncentivadoTexto;
    std::weak_ptr<PubliController> iac;
};

}  // namespace bc
