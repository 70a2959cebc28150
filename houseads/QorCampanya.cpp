/*
 * Files copies of a campaign's resources into one list per kind at construction; the getters then
 * have elegir draw one entry at random from the matching list. The draw uses the engine's random
 * source when there is one, else a generator seeded once and shared by all campaigns.
 */
#include "houseads/QorCampanya.h"

#include <random>

#include "platform/engine/Engine.h"
#include "platform/system/RandomSource.h"

namespace bc {

QorCampanya::QorCampanya(std::string id_, int id_app_, std::vector<QorRecurso> recursos_)
    : id(std::move(id_)), id_app(id_app_), recursos(std::move(recursos_)) {
    for (const QorRecurso& r : recursos) {
        if (r.tipo == "Banner")
            banners.push_back(r);
        else if (r.tipo == "Interstitial")
            inters.push_back(r);
        else if (r.tipo == "Nativo")
            nativos.push_back(r);
        else if (r.tipo == "Incentivado")
            incentivados.push_back(r);
    }
}

std::optional<QorRecurso> QorCampanya::elegir(const std::vector<QorRecurso>& lista) {
    if (lista.empty()) return std::nullopt;
    const int n = static_cast<int>(lista.size());
    int at = 0;
    Engine* engine = Engine::current();
    if (RandomSource* random = engine ? engine->services().find<RandomSource>() : nullptr) {
        at = random->uniformInt(0, n);
    } else {
        static std::minstd_rand fallback{std::random_device{}()};
        at = std::uniform_int_distribution<int>(0, n - 1)(fallback);
    }
    // An index outside 0..n-1 becomes 0: with n = 3, a 3 gives the first entry.
    if (at < 0 || at >= n) at = 0;
    return lista[static_cast<std::size_t>(at)];
}

}  // namespace bc
