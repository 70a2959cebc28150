/*
 * Stores the latest answer of each network per placement and turns it into a readable report.
 * registrar and registrarConsentimiento write the class-wide state, ultimo looks an answer up, and
 * texto joins that state with the live orders, pacing and placements of PubliController. Missing
 * services, a missing engine or a missing controller shorten the report instead of stopping it.
 * reiniciar puts the state back to its starting values.
 */
#include "ads/InformeMediacion.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "ads/PubliController.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/system/WallClock.h"

namespace bc {

// Keyed by kind, placement index and lower-cased network name. Map nodes do not move, so a pointer
// from ultimo stays good until reiniciar clears the map, though a later registrar changes what it
// points to.
std::map<std::tuple<std::string, int, std::string>, InformeMediacion::Intento>
    InformeMediacion::intentos_;
int InformeMediacion::gdpr_ = 1;
bool InformeMediacion::npa_ = false;
// Tells "no request yet" apart from a request that went out with npa false, which would otherwise
// look the same.
bool InformeMediacion::consentimientoVisto_ = false;

namespace {

std::string lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string segundos(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", s);
    return buf;
}

std::string unir(const std::vector<std::string>& orden) {
    std::string s;
    // An empty name is printed as a pair of quotes, so a gap in an order stays visible: {"Admob",
    // ""} becomes Admob > "".
    for (const std::string& r : orden) s += (s.empty() ? "" : " > ") + (r.empty() ? "\"\"" : r);
    return s.empty() ? "(none)" : s;
}

}  // namespace

std::string_view InformeMediacion::nombre(ResultadoRed r) {
    switch (r) {
        case ResultadoRed::Mostrado:
            return "shown";
        case ResultadoRed::SinRelleno:
            return "no fill";
        case ResultadoRed::Error:
            return "error";
        case ResultadoRed::Saltado:
            return "skipped";
    }
    return "?";
}

void InformeMediacion::registrar(const std::string& tipo, int indice, const std::string& red,
                                 ResultadoRed resultado, double latencia, std::string detalle) {
    // The first answer for a key creates its entry; later ones overwrite result, latency and
    // detail and only add to the counter. Lower-casing makes "Admob" and "ADMOB" share one entry.
    Intento& i = intentos_[{tipo, indice, lower(red)}];
    i.resultado = resultado;
    i.latencia = latencia;
    i.detalle = std::move(detalle);
    ++i.veces;
}

void InformeMediacion::registrarConsentimiento(int gdprAceptado, bool npa) {
    gdpr_ = gdprAceptado;
    npa_ = npa;
    consentimientoVisto_ = true;
}

const InformeMediacion::Intento* InformeMediacion::ultimo(const std::string& tipo, int indice,
                                                          const std::string& red) {
    auto it = intentos_.find({tipo, indice, lower(red)});
    // Looked up with find, so asking about a network that has not answered adds no empty entry to
    // the map.
    return it == intentos_.end() ? nullptr : &it->second;
}

void InformeMediacion::reiniciar() {
    intentos_.clear();
    gdpr_ = 1;
    npa_ = false;
    consentimientoVisto_ = false;
}

std::string InformeMediacion::texto() {
    std::string out = "Mediation report\n";
    PubliController* publi = PubliController::publiController;
    Engine* engine = Engine::current();

    // Consent: what the store holds now and what the last AdMob request carried.
    if (engine) {
        // find returns a pointer to test, so a report asked for without a preference store just
        // leaves this part out.
        if (const PreferenceStore* prefs = engine->services().find<PreferenceStore>()) {
            out +=
                "  consent: GDPR_Aceptado = " + std::to_string(prefs->getInt("GDPR_Aceptado", 1));
        }
    }
    out += consentimientoVisto_
               ? std::string("; AdMob requests carry ") +
                     (npa_ ? "npa=1 (non-personalised ads)" : "no extra (personalised ads)") + "\n"
               : std::string("; no AdMob request yet\n");

    // The orders and pacing below are read from the controller, so without one the report ends
    // after the consent line.
    if (!publi) return out + "  no mediation controller\n";
    out += std::string("  configuration: ") +
           (PubliController::manejadoresRedes ? "applied, controllers initialised"
                                              : "not applied (defaults; no controller table)") +
           "\n";

    // Pacing.
    std::string pacing = "  pacing: gap " + std::to_string(publi->tiempoEntreInterstitials) + " s";
    if (!publi->tiempos_entre_inters.empty()) {
        pacing += "; per-showing gaps";
        for (int g : publi->tiempos_entre_inters) pacing += " " + std::to_string(g);
    }
    // Zero is the clock's starting value and not a real time; an age worked out from it would be
    // meaningless.
    if (PubliController::tiempo_ultimo_inter == 0) {
        pacing += "; no interstitial request has passed yet";
    } else {
        pacing +=
            "; last passing request at " + std::to_string(PubliController::tiempo_ultimo_inter);
        if (engine) {
            if (const WallClock* clock = engine->services().find<WallClock>()) {
                // Rounded down to whole seconds to match the stored clock: now 1000.9 with a last
                // request at 940 prints 60 s ago.
                const auto ago = static_cast<long long>(std::floor(clock->nowSeconds())) -
                                 PubliController::tiempo_ultimo_inter;
                pacing += " (" + std::to_string(ago) + " s ago)";
            }
        }
    }
    out += pacing + "\n";

    // One row per kind, so a single loop prints all three. The members are references into the
    // controller and its class-wide tables, used only within this call.
    struct Tipo {
        const char* nombre;
        // The key under which answers were registered, kept apart from the printed label: rewarded
        // videos print as "rewarded" but are filed under "incentivado".
        const char* clave;
        const std::vector<std::vector<std::string>>& ordenes;
        const std::vector<QorUbicacion>& ubicaciones;
    };
    const Tipo tipos[] = {
        {"banner", "banner", publi->ordenBanners, PubliController::ubicacionesBanners},
        {"interstitial", "interstitial", publi->ordenInters, PubliController::ubicacionesInters},
        {"rewarded", "incentivado", publi->ordenIncentivados,
         PubliController::ubicacionesIncentivados},
    };
    for (const Tipo& t : tipos) {
        for (std::size_t i = 0; i < t.ordenes.size(); ++i) {
            const int indice = static_cast<int>(i);
            // The two tables may differ in length, so the id is looked up only where a placement
            // exists and left out otherwise.
            const std::string id = i < t.ubicaciones.size() ? t.ubicaciones[i].id : "";
            out += "  " + std::string(t.nombre) + " " + std::to_string(indice) +
                   (id.empty() ? "" : " (" + id + ")") + ": " + unir(t.ordenes[i]) + "\n";
            for (const std::string& red : t.ordenes[i]) {
                // Already shown in the order line above; no network could have answered for it.
                if (red.empty()) continue;
                std::string linea = "    " + red + ": ";
                if (const Intento* a = ultimo(t.clave, indice, red)) {
                    linea += std::string(nombre(a->resultado));
                    // Negative means that no answer was timed, so the line gives the result
                    // without a duration.
                    if (a->latencia >= 0) linea += " in " + segundos(a->latencia);
                    if (!a->detalle.empty()) linea += " (" + a->detalle + ")";
                } else {
                    linea += "not asked";
                }
                out += linea + "\n";
            }
        }
    }
    return out;
}

}  // namespace bc
