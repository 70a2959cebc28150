#pragma once
// Small PNGs put together chunk by chunk in the test, for inputs no test file
// covers: declared sizes and chunk lengths that the bytes do not back.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bc::test {

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

inline void appendChunk(std::vector<std::uint8_t>& png, const char* type,
                        const std::vector<std::uint8_t>& data) {
    appendBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian32(png, crc32(&png[start], png.size() - start));
}

// The signature and the header of an 8-bit RGBA image of width x height.
inline std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    appendBigEndian32(ihdr, width);
    appendBigEndian32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    appendChunk(png, "IHDR", ihdr);
    return png;
}

// A well-formed PNG header claiming width x height, with a few bytes of pixel data.
inline std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = pngHeader(width, height);
    appendChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace bc::test
