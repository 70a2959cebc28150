#include "tools/dancegen/TablaRitmos.h"

#include <cstdio>
#include <string>

#include "tools/musicgen/Songs.h"

namespace bc::dancegen {

namespace {

std::string numero(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string fila(const music::Song& s) {
    std::string out = "{" + numero(s.bpm) + ", " + std::to_string(s.beatsPerBar) + ", " +
                      numero(s.swing) + ", " + numero(s.endBeat) + ", " +
                      std::to_string(s.tempo.size()) + ", {{";
    for (std::size_t k = 0; k < s.tempo.size(); ++k) {
        if (k) out += ", ";
        out += "{" + numero(s.tempo[k].beat) + ", " + numero(s.tempo[k].factor) + "}";
    }
    return out + "}}}";
}

}  // namespace

std::string tablaRitmos() {
    std::string out =
        "#pragma once\n"
        "// Written by tools/dancegen from the songs of tools/musicgen: do not edit.\n"
        "// The beat of each dance's track, 1 to 8: its tempo, where it slows down,\n"
        "// its swing and the beat its music ends on; and the menu music's, which\n"
        "// the splash menu's dancers keep to.\n"
        "\n"
        "#include <array>\n"
        "\n"
        "#include \"stage/Ritmo.h\"\n"
        "\n"
        "namespace bc {\n"
        "\n"
        "inline constexpr std::array<Ritmo, 8> kRitmoBailes = {{\n";
    const std::vector<music::Song> songs = music::allSongs();
    for (std::size_t i = 1; i < songs.size(); ++i)
        out += "    " + fila(songs[i]) + ",  // " + songs[i].title + "\n";
    out += "}};\n\ninline constexpr Ritmo kRitmoMenu = " + fila(songs[0]) + ";\n";
    out += "\n}  // namespace bc\n";
    return out;
}

}  // namespace bc::dancegen
