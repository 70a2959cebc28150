// dancegen: writes the stage's beat table (stage/RitmoBailes.h) from the songs.
//
//   dancegen [--out FILE]     (default: print it)

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/dancegen/TablaRitmos.h"

// Builds the whole table before opening any output, then prints or writes it; exits with 2 on bad
// arguments, 1 on a failed write.
int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: dancegen [--out FILE]\n");
            return 2;
        }
    }
    const std::string tabla = bc::dancegen::tablaRitmos();
    if (out.empty()) {
        std::fputs(tabla.c_str(), stdout);
        return 0;
    }
    // Binary mode keeps "\n" untranslated on Windows.
    std::ofstream f(out, std::ios::binary);
    f << tabla;
    // Flushing exposes buffered write errors, and a failed open, before success is reported.
    if (!f.flush()) {
        std::fprintf(stderr, "dancegen: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("dancegen: wrote %s\n", out.c_str());
    return 0;
}
