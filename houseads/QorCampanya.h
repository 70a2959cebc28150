#pragma once
// One house-ad campaign: the advertised app and its creatives, filed by kind
// when the campaign is made. A kind text that is not exactly one of the four
// ("banner" in small letters) leaves its resource in recursos only.

#include <optional>
#include <string>
#include <vector>

#include "houseads/QorRecurso.h"

namespace bc {

class QorCampanya {
  public:
    std::string id;   // JSON "_id"
    int id_app = -1;  // the advertised app in the maker's catalogue

    QorCampanya(std::string id, int id_app, std::vector<QorRecurso> recursos);

    // One resource of the kind, picked uniformly at random with the engine's
    // random source; none when the campaign has none of the kind.
    std::optional<QorRecurso> getBanner() const { return elegir(banners); }
    std::optional<QorRecurso> getInter() const { return elegir(inters); }
    std::optional<QorRecurso> getNativo() const { return elegir(nativos); }
    std::optional<QorRecurso> getIncentivado() const { return elegir(incentivados); }

    const std::vector<QorRecurso>& getRecursos() const { return recursos; }

  private:
    static std::optional<QorRecurso> elegir(const std::vector<QorRecurso>& lista);

    std::vector<QorRecurso> recursos;
    std::vector<QorRecurso> banners, inters, nativos, incentivados;
};

}  // namespace bc
