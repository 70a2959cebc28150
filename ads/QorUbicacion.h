#pragma once
// One placement of the remote configuration: one ad location of one kind with
// the ordered network keys of its waterfall.

#include <string>
#include <vector>

namespace bc {

class QorUbicacion {
  public:
    // The seven values in field order.
    QorUbicacion(std::string id, std::string tipo, int width, int heigth,
                 std::vector<std::string> orden, std::string descripcion, bool ignorarTiempos);
    QorUbicacion() = default;

    // The placement index within its kind: the last "-"-separated piece of `id`
    // read as a decimal number, minus 1; -1 when that piece is not a number.
    int getIndiceUbicacion() const;

    std::string id;
    std::string tipo;  // "Banner", "Interstitial", "Incentivado", "Nativo", any letter case
    int width = 0;
    int heigth = 0;
    std::vector<std::string> orden;  // network keys in the order they are tried
    std::string descripcion;
    bool ignorarTiempos = false;  // an interstitial of this placement skips the pacing
};

// `text` as a whole decimal int: blanks, an optional sign and digits, blanks, in
// the range of int. Shared by the placement index and the resolution reading.
bool parseDecimalInt(const std::string& text, int& out);

}  // namespace bc
