// artgen: draws the menus' pictures into a folder (assets/ui by default).
//
//   artgen [--out DIR] [--only NAME]

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/artgen/Pictures.h"

// Goes through the picture list in order, drawing and saving one PNG per job, and stops at the
// first save that fails. Exits with 0 once something is written, 1 for a failed save or a name
// that matches nothing, 2 for bad arguments.
int main(int argc, char** argv) {
    std::string out = "assets/ui";
    std::string only;
    for (int i = 1; i < argc; ++i) {
        // An option given last, without its value, falls through to the usage message.
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            out = argv[++i];
        } else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: artgen [--out DIR] [--only NAME]\n");
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int written = 0;
    for (const auto& job : artgen::allPictures()) {
        if (!only.empty() && job.name != only) continue;
        auto picture = job.draw();
        const std::string path = out + "/" + job.name + ".png";
        // A job name containing a slash needs its subfolder under out before saving.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!picture->save(path)) return 1;
        std::printf("%-18s %4dx%-4d %s\n", job.name.c_str(), picture->width(), picture->height(),
                    path.c_str());
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "artgen: no picture named '%s'\n", only.c_str());
        return 1;
    }
    return 0;
}
