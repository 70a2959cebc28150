#pragma once
// The mediation report: for each placement its waterfall order and, for each
// network of it, the last answer (shown, no fill, error, skipped) with its
// latency; the interstitial pacing state; the consent answer passed on to the
// networks. The network controllers fill it; `bailacaras ads-report` and the
// log block at exit print it. Main thread only; reset with each run.

#include <map>
#include <string>
#include <tuple>

namespace bc {

enum class ResultadoRed { Mostrado, SinRelleno, Error, Saltado };

class InformeMediacion {
  public:
    struct Intento {
        ResultadoRed resultado = ResultadoRed::Saltado;
        double latencia = -1;  // seconds from request to answer; negative: no answer timed
        std::string detalle;   // the SDK's message, or why it was skipped
        int veces = 0;         // answers of this kind so far
    };
    // `tipo` is "banner", "interstitial" or "incentivado".
    static void registrar(const std::string& tipo, int indice, const std::string& red,
                          ResultadoRed resultado, double latencia, std::string detalle = {});
    // What the AdMob requests carried: "npa=1" or "" (personalised).
    static void registrarConsentimiento(int gdprAceptado, bool npa);

    static const Intento* ultimo(const std::string& tipo, int indice, const std::string& red);
    // The whole report, one block of lines.
    static std::string texto();
    static void reiniciar();

    static std::string_view nombre(ResultadoRed r);  // "shown", "no fill", "error", "skipped"

  private:
    static std::map<std::tuple<std::string, int, std::string>, Intento> intentos_;
    static int gdpr_;
    static bool npa_, consentimientoVisto_;
};

}  // namespace bc
