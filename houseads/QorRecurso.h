#pragma once
// One house-ad creative of a campaign: a page of one kind.

#include <string>

namespace bc {

struct QorRecurso {
    std::string id;          // reported back to the server when shown
    std::string url;         // the page that shows the creative
    std::string tipo;        // "Banner", "Interstitial", "Nativo" or "Incentivado", exactly
    std::string plataforma;  // as the server sends it; never interpreted

    QorRecurso() = default;
    QorRecurso(std::string id, std::string url, std::string tipo, std::string plataforma)
        : id(std::move(id)),
          url(std::move(url)),
          tipo(std::move(tipo)),
          plataforma(std::move(plataforma)) {}
};

}  // namespace bc
