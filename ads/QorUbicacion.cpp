#include "ads/QorUbicacion.h"

#include <charconv>

namespace bc {

QorUbicacion::QorUbicacion(std::string id, std::string tipo, int width, int heigth,
                           std::vector<std::string> orden, std::string descripcion,
                           bool ignorarTiempos)
    : id(std::move(id)),
      tipo(std::move(tipo)),
      width(width),
      heigth(heigth),
      orden(std::move(orden)),
      descripcion(std::move(descripcion)),
      ignorarTiempos(ignorarTiempos) {}

int QorUbicacion::getIndiceUbicacion() const {
    const std::size_t dash = id.rfind('-');
    const std::string last = dash == std::string::npos ? id : id.substr(dash + 1);
    int number = 0;
    // The piece holds no '-', so the number is never negative.
    if (!parseDecimalInt(last, number) || number < 0) return -1;
    return number - 1;
}

bool parseDecimalInt(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // Blanks around the number are allowed, as the invariant integer reading allows them.
    while (first != last && (*first == ' ' || *first == '\t')) ++first;
    while (last != first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    if (first != last && *first == '+') {  // from_chars takes '-' only
        ++first;
        if (first != last && *first == '-') return false;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return false;
    out = value;
    return true;
}

}  // namespace bc
