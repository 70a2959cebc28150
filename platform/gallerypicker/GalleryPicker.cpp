/*
 * Reads the first eight bytes of a file and compares them with the PNG signature and the JPEG
 * start bytes, then answers for the asked type.
 */
#include "platform/gallerypicker/GalleryPicker.h"

#include <array>
#include <cstring>
#include <fstream>

namespace bc {

bool fileMatchesMime(const std::string& path, std::string_view mimeType) {
    std::ifstream f(path, std::ios::binary);
    std::array<unsigned char, 8> head{};
    // Fails for a file that cannot be opened or is shorter than eight bytes, so neither matches a
    // type.
    if (!f.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const bool png = std::memcmp(head.data(), kPng, 8) == 0;
    const bool jpeg = head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
    if (mimeType == "image/png") return png;
    if (mimeType == "image/jpeg") return jpeg;
    if (mimeType == "image/*") return png || jpeg;
    return false;
}

}  // namespace bc
