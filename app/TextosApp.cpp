/*
 * Picks the app's and the dances' names from fixed Spanish and English pairs; the views point at
 * string literals, so they stay valid for the whole run.
 */
#include "app/TextosApp.h"

namespace bc {

namespace {

struct PorIdioma {
    std::string_view es, en;
};

std::string_view en(SystemLanguage idioma, PorIdioma texto) {
    return idioma == SystemLanguage::Spanish ? texto.es : texto.en;
}

}  // namespace

std::string_view nombreApp(SystemLanguage idioma) {
    return en(idioma, {"Baila Caras", "Dancing Faces"});
}

std::string_view nombreBaile(SystemLanguage idioma, int n) {
    static constexpr PorIdioma kBailes[8] = {
        {"Piano", "Piano"},
        {"Matasuegras", "Party horns"},
        {"Rock", "Rock"},
        {"Amor", "Love is in the air"},
        {"Piano navideño", "Christmas piano"},
        {"Matasuegras navideño", "Christmas party"},
        {"Rock navideño", "Christmas rock"},
        {"Amor navideño", "Christmas love"},
    };
    // Dances count from 1 and the table from 0, so 8 reads kBailes[7]; 0 or 9 gets this one text
    // in either language.
    if (n < 1 || n > 8) return "Ritmo de la noche";
    return en(idioma, kBailes[n - 1]);
}

}  // namespace bc
