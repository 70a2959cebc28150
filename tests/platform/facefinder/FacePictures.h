/*
 * The helpers work on a FacePicture whose rgba holds four bytes a pixel, top row first and without
 * padding, so pixel (x, y) starts at (y * width + x) * 4. turned and scaled walk the pixels of
 * their output and have sampleInto blend the source point that each one comes from, which leaves
 * no holes. mirrored and pasted copy bytes unblended. turnedPoint maps forwards what turned maps
 * backwards, so the two must keep the same centre and signs.
 */
#pragma once
// Pictures for the face finder's tests and benchmark, made from the corpus'
// photos: loaded upright, then turned, scaled, mirrored or tiled.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/facefinder/FaceFinder.h"
#include "platform/image/ImageLoader.h"

namespace bc::test {

inline std::optional<FacePicture> loadFacePicture(const std::filesystem::path& path,
                                                  int maxSide = 4096) {
    // A missing file and one the loader refuses both give nullopt, which lets a test skip or fail
    // with its own message.
    if (!std::filesystem::exists(path)) return std::nullopt;
    auto texture = loadImageFile(path.string(), maxSide);
    if (!texture) return std::nullopt;
    FacePicture p;
    p.width = texture->width();
    p.height = texture->height();
    const std::vector<Color32> rows = texture->getPixels();  // bottom row first
    p.rgba.resize(rows.size() * 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // The rows are flipped here: in a picture 3 high, output row 0 reads source row 2.
            const Color32 c = rows[static_cast<std::size_t>((p.height - 1 - y) * p.width + x)];
            std::uint8_t* o = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
        }
    return p;
}

// A bilinear sample, mid-grey outside the picture.
inline void sampleInto(const FacePicture& p, double x, double y, std::uint8_t* out) {
    // floor, not a plain cast, keeps the weights within 0 to 1 left of the edge: -0.25 gives i =
    // -1 and fx = 0.75, where a cast would give 0 and -0.25.
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    const double fx = x - i, fy = y - j;
    for (int ch = 0; ch < 4; ++ch) {
        auto at = [&](int u, int v) -> double {
            // Each neighbour is tested on its own, so border pixels fade into the grey; alpha
            // stays opaque.
            if (u < 0 || v < 0 || u >= p.width || v >= p.height) return ch == 3 ? 255 : 128;
            return p.rgba[(static_cast<std::size_t>(v) * p.width + u) * 4 + ch];
        };
        const double v = (at(i, j) * (1 - fx) + at(i + 1, j) * fx) * (1 - fy) +
                         (at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx) * fy;
        out[ch] = static_cast<std::uint8_t>(std::lround(v));
    }
}

// The picture turned `degrees` counter-clockwise on screen about its centre, same size.
inline FacePicture turned(const FacePicture& p, double degrees) {
    FacePicture out{p.width, p.height, std::vector<std::uint8_t>(p.rgba.size())};
    const double r = degrees * 3.14159265358979323846 / 180.0, c = std::cos(r), s = std::sin(r);
    const double cx = p.width / 2.0, cy = p.height / 2.0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Offsets run between pixel centres, hence the 0.5: at width 512, columns 255 and 256
            // lie at -0.5 and +0.5 from the middle.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // At 90 degrees an output pixel 100 above the centre reads the source 100 to the right
            // of it, so the right side moves to the top.
            sampleInto(p, cx + dx * c - dy * s - 0.5, cy + dx * s + dy * c - 0.5,
                       &out.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4]);
        }
    return out;
}

// Where a point of the picture lands after turned(p, degrees).
inline std::pair<double, double> turnedPoint(const FacePicture& p, double x, double y,
                                             double degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0, c = std::cos(r), s = std::sin(r);
    const double cx = p.width / 2.0, cy = p.height / 2.0, dx = x - cx, dy = y - cy;
    // This undoes the rotation in turned: at 90 degrees a point 100 right of the centre lands 100
    // above it.
    return {cx + dx * c + dy * s, cy - dx * s + dy * c};
}

inline FacePicture scaled(const FacePicture& p, double factor) {
    FacePicture out;
    // The size is cut down to whole pixels: 5 at a factor of 0.5 gives 2.
    out.width = static_cast<int>(p.width * factor);
    out.height = static_cast<int>(p.height * factor);
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // Centres map to centres: at a factor of 2, output column 0 reads source x = -0.25, a quarter
    // of it grey.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            sampleInto(p, (x + 0.5) / factor - 0.5, (y + 0.5) / factor - 0.5,
                       &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4]);
    return out;
}

inline FacePicture mirrored(const FacePicture& p) {
    FacePicture out = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int ch = 0; ch < 4; ++ch)
                out.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + ch] =
                    p.rgba[(static_cast<std::size_t>(y) * p.width + (p.width - 1 - x)) * 4 + ch];
    return out;
}

// `b` pasted into `a` with its top-left corner at (x, y).
inline FacePicture pasted(FacePicture a, const FacePicture& b, int x, int y) {
    // Whatever hangs over the right or bottom edge is cut off; x and y must not be negative.
    for (int j = 0; j < b.height && y + j < a.height; ++j)
        for (int i = 0; i < b.width && x + i < a.width; ++i)
            for (int ch = 0; ch < 4; ++ch)
                a.rgba[(static_cast<std::size_t>(y + j) * a.width + (x + i)) * 4 + ch] =
                    b.rgba[(static_cast<std::size_t>(j) * b.width + i) * 4 + ch];
    return a;
}

}  // namespace bc::test
