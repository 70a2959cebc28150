#pragma once
// The app's one mediation controller. It reads the remote configuration, keeps
// the table of network controllers, runs one waterfall per placement for
// banners, interstitials and rewarded videos, paces interstitials, reacts to
// every scene load and passes ad events on to its listeners.
//
// Class-wide state (the static members) belongs to the first controller that
// woke, `publiController`; it is reset when that controller is destroyed, so a
// new engine run starts clean. Everything runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IncentivadoEventArgs.h"
#include "ads/InterstitialEventArgs.h"
#include "ads/QorControladorRedParent.h"
#include "ads/QorUbicacion.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace bc {

class JsonNode;

class PubliController : public Component {
  public:
    // ---- class-wide state --------------------------------------------------
    static PubliController* publiController;  // the one mediation controller, or null
    static bool inicializado;                 // the controller has started in this run
    // The controller table in the order of `controladoresRedes`; absent until
    // the configuration has been applied. An entry is empty when its object
    // carried no network controller (or the controller is gone).
    static std::optional<std::vector<std::weak_ptr<QorControladorRedParent>>> manejadoresRedes;
    // When the last interstitial request passed the pacing (mediation clock).
    static int tiempo_ultimo_inter;
    // Waterfall positions and placements per kind, one entry per placement.
    static std::vector<int> indicesCascadaBanner, indicesCascadaInter, indicesCascadaIncentivados,
        indicesCascadanativos;
    static std::vector<QorUbicacion> ubicacionesBanners, ubicacionesInters, ubicacionesIncentivados,
        ubicacionesNativos;
    // Device country (upper case) and language (lower case), two characters or "00".
    static std::string pais, idioma;
    // Runs once per run, right after the controller table has been built: the
    // consent popup attaches its preparation here. Empty until it does.
    static std::function<void()> inicializarPopup;

    // ---- scene settings (defaults when the scene sets nothing) ---------------
    int idApp = 0;
    std::string versionApp = "1";
    // One entry per placement of the kind, keys joined by "-"; the length of
    // each list fixes the placement count of its kind for the whole run.
    std::vector<std::string> ordenPorDefectoBanners{"Admob-Nuestra"};
    std::vector<std::string> ordenPorDefectoInters{"Admob-Nuestra"};
    std::vector<std::string> ordenPorDefectoIncentivados{"Admob-Nuestra"};
    std::vector<std::string> ordenPorDefectoNativos{"Admob-Nuestra"};
    int tiempoEntreInterstitials = 60;      // seconds; replaced by the reply
    std::vector<int> tiempos_entre_inters;  // per-showing gaps; empty: none
    std::vector<std::string> categories;    // house-ad categories; empty: none
    // Objects carrying one network controller each: the table's order, which
    // is the order of lookups and of hiding banners.
    std::vector<std::weak_ptr<GameObject>> controladoresRedes;
    // Plain texts searched for a scene's name as a substring.
    std::string escenasConBanners = "Main,Scene2";
    std::string escenasSinInters = "Splash,Juego";

    // Network orders per placement of each kind.
    std::vector<std::vector<std::string>> ordenBanners, ordenInters, ordenIncentivados,
        ordenNativos;

    // ---- events: listeners get the sender and the record, in subscription order.
    // A listener that throws is logged; the other listeners still run and the
    // reporting network controller never sees the error.
    Event<PubliController&, const InterstitialEventArgs&> OnInterstitialOpened;
    Event<PubliController&, const InterstitialEventArgs&> OnInterstitialClosed;
    Event<PubliController&, const IncentivadoEventArgs&> OnIncentivadoCargado;
    Event<PubliController&, const IncentivadoEventArgs&> DarRecompensaIncentivado;

    // ---- requests ------------------------------------------------------------
    void cargarBanner(int i);
    void OcultarBanners();
    // The paced interstitial waterfall on `publiController`.
    static void cargarInter(int i);
    // The same request on this object.
    void mostrarInter(int i);
    // An interstitial request that leaves the pacing clock where it was.
    void ClickMoreApps(int i);
    // Preloads a rewarded video on every controller of the table.
    void cargarIncentivado();
    void mostrarIncentivado(int i);

    // ---- called back by network controllers ------------------------------------
    void cargarSiguienteBanner(int indice_banner);
    static void cargarSiguienteInter(int indice_inter);
    static void cargarSiguienteIncentivado(int indice_incentivado);
    void InterstitialOpened(const std::string& red);
    void InterstitialCerrado(const std::string& red);
    void IncentivadoCargado(const std::string& red);
    void RecompensaIncentivado(const std::string& red);

    // The mediation clock: UTC seconds since 1970 from the engine's wall clock,
    // as a 32-bit int (saturated outside its range).
    static int Time_now();

    // ---- configuration -----------------------------------------------------------
    // Builds the per-kind tables and default placements; detects country and language.
    void inicializarVariablesPorDefecto();
    static std::string getPaisAndroid();
    static std::string getIdiomaAndroid();
    // Requests the configuration from the ad server and applies the reply.
    Routine leerDatosApp();
    // Applies a reply body (the JSON object with one extra character at each
    // end), in order, then builds the controller table. On the first failure it
    // logs, stops, keeps what was applied so far and returns false.
    bool aplicarDatosApp(std::string_view body);
    // The address of the configuration request, every value percent-encoded.
    std::string urlDatosApp(std::string_view baseUrl) const;

    static std::vector<std::string> dividirRedes(const std::string& redesRaw);
    // Absent (with the reason in `error`) when a placement has no "orden_redes"
    // or a resolution that does not read.
    static std::optional<std::vector<QorUbicacion>> GetUbicacionesFromJson(const JsonNode& node,
                                                                           std::string& error);
    static std::vector<std::string> GetStringArray(const JsonNode& node);
    static std::vector<int> GetIntArray(const JsonNode& node);
    // False (logged) when a placement of a known kind has no index of that kind.
    bool asignarOrdenRedesEnUbicaciones(const std::vector<QorUbicacion>& ubs);

    // Every class-wide field back to its start value.
    static void reiniciarEstadoDeClase();

    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    // One record per ad kind: its tables, its default placements, and for the
    // three kinds with a waterfall its log lines, its pacing and the network
    // call that shows it. The four records are kBanners ... kNativos.
    struct TipoAnuncio;
    static const TipoAnuncio kBanners, kInters, kIncentivados, kNativos;
    static const TipoAnuncio* const kTipos[4];
    // The kind a placement names, or null for a kind the app does not serve.
    static const TipoAnuncio* tipoDe(const QorUbicacion& u);
    // A request from the top of placement `i`'s waterfall (paced for interstitials).
    void pedirAnuncio(const TipoAnuncio& tipo, int i);
    // False when the pacing refuses an interstitial request now; moves the clock when not.
    bool pasaElRitmo(const QorUbicacion& ubicacion);
    // The waterfall step: the network at placement `i`'s position, which moves on by one.
    static void siguienteEnCascada(const TipoAnuncio& tipo, int i, PubliController* self);

    static QorControladorRedParent* getControladorRed(const std::string& red);
    void inicializarControladoresRedes();
    void OnSceneLoaded(const std::string& scene);
    bool asignarUbicaciones(const std::vector<QorUbicacion>& ubs);

    int indice_tiempos_entre_inters = 0;
    std::uint64_t sceneLoadedListener_ = 0;
};

}  // namespace bc
