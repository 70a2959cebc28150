// Feeds arbitrary bytes to the mediation controller as the ad server's
// configuration reply, then runs a request of every kind. Whatever the bytes,
// the reading either applies whole (and builds the controller table) or stops
// with the tables at their fixed sizes, and no request reaches past them. Any
// crash, sanitizer report or broken invariant is a finding.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "ads/PubliController.h"
#include "platform/core/Log.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Placement counts of the controller under test.
constexpr std::size_t kBanners = 1, kInters = 2, kRewarded = 1, kNatives = 1;

bc::PubliController& controller() {
    static std::shared_ptr<bc::PubliController> p = [] {
        auto c = std::make_shared<bc::PubliController>();
        c->ordenPorDefectoInters = {"Admob-Nuestra", "Facebook-Ludora-Nuestra"};
        return c;
    }();
    return *p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bc::PubliController& p = controller();
    bc::PubliController::reiniciarEstadoDeClase();
    bc::PubliController::publiController = &p;
    p.tiempoEntreInterstitials = 60;
    p.tiempos_entre_inters.clear();
    p.categories.clear();
    p.inicializarVariablesPorDefecto();

    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const bool applied = p.aplicarDatosApp(body);

    check(applied == bc::PubliController::manejadoresRedes.has_value());
    check(bc::PubliController::ubicacionesBanners.size() == kBanners);
    check(bc::PubliController::ubicacionesInters.size() == kInters);
    check(bc::PubliController::ubicacionesIncentivados.size() == kRewarded);
    check(bc::PubliController::ubicacionesNativos.size() == kNatives);
    check(p.ordenBanners.size() == kBanners && p.ordenInters.size() == kInters &&
          p.ordenIncentivados.size() == kRewarded && p.ordenNativos.size() == kNatives);
    check(bc::PubliController::indicesCascadaInter.size() == kInters);
    if (applied) {
        // A whole reading leaves each placement's order equal to its table entry.
        for (std::size_t i = 0; i < kInters; ++i) {
            check(bc::PubliController::ubicacionesInters[i].orden == p.ordenInters[i]);
        }
    }

    for (int i = -1; i <= 2; ++i) {
        p.cargarBanner(i);
        bc::PubliController::cargarInter(i);
        p.mostrarIncentivado(i);
    }
    p.OcultarBanners();
    p.cargarIncentivado();

    bc::Log::current().clear();  // the fallback log would otherwise grow for ever
    return 0;
}
