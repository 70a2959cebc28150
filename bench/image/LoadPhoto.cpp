// Loads one photo the way the photo screen does (longer side at most 1080,
// mipmaps, not readable) and prints its size. compare_vips.sh times it as a
// whole process.
//   bench_load_photo [photo] [maxSize]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/image/ImageLoader.h"

int main(int argc, char** argv) {
    std::string photo = argc > 1 ? argv[1] : BC_TESTDATA_DIR "/exifr/large/IMG_20180725_163423.jpg";
    int maxSize = argc > 2 ? std::atoi(argv[2]) : 1080;
    auto texture = bc::loadImageFile(photo, maxSize, {.mipmaps = true, .readable = false});
    if (!texture) {
        std::fprintf(stderr, "could not load %s\n", photo.c_str());
        return 1;
    }
    std::printf("%dx%d\n", texture->width(), texture->height());
    return 0;
}
