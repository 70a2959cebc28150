/*
 * Maps a dance number to its scene's name through a fixed table.
 */
#include "common/SceneNames.h"

#include <array>

namespace bc::escenas {

std::string_view escenaBaile(int n) {
    static constexpr std::array<std::string_view, 8> kBailes = {
        "1-Piano",         "2-Matasuegras",        "3-Rock",         "4-Love is in the air",
        "5-Piano navidad", "6-Matasuegra-Navidad", "7-Rock-Navidad", "8-Amor Navidad",
    };
    if (n < 1 || n > 8) return {};
    // Dance 1 sits at index 0, so 5 reads index 4, "5-Piano navidad".
    return kBailes[static_cast<std::size_t>(n - 1)];
}

}  // namespace bc::escenas
