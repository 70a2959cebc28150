#pragma once
// Golden-image comparison for tests that render: a picture of the screen
// against a PNG committed in the source tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/Color32.h"
#include "platform/image/DecodedImage.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/Texture.h"
#include "platform/render/Screen.h"

namespace bc::test {

inline int channelDiff(Color32 a, Color32 b) {
    auto d = [](int p, int q) { return p > q ? p - q : q - p; };
    return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)});
}

// Compares the screen's picture with <folder>/<name>.png (folder relative to
// the source tree). BC_UPDATE_GOLDEN=1 writes the picture there instead. Small
// differences are allowed (glyph edges differ a little between machines): at
// most 0.5% of the pixels may differ by more than 48 levels in a channel, and
// the mean difference must stay under 1.5 levels. A `maxSide` above 0 compares
// (and writes) the picture area-filtered down to at most that many pixels on
// its longer side, which keeps the goldens of large screens small.
inline void expectMatchesGoldenIn(const Screen& screen, const std::string& folder,
                                  const std::string& name, int maxSide = 0) {
    const std::filesystem::path golden =
        std::filesystem::path(BC_SOURCE_DIR) / folder / (name + ".png");
    auto picture = screen.captureTexture(TextureFormat::RGB24);
    ASSERT_TRUE(picture);
    if (const int longer = std::max(picture->width(), picture->height());
        maxSide > 0 && longer > maxSide) {
        const int w = std::max(1, picture->width() * maxSide / longer);
        const int h = std::max(1, picture->height() * maxSide / longer);
        auto reduced = std::make_shared<Texture>(w, h, TextureFormat::RGB24, false);
        reduced->adopt(w, h, TextureFormat::RGB24,
                       image_detail::areaResample(picture->getPixels(), picture->width(),
                                                  picture->height(), w, h, false));
        picture = reduced;
    }
    const char* update = std::getenv("BC_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::vector<std::uint8_t> png = encodePng(*picture);
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        GTEST_SKIP() << "wrote " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden << " is missing; run the test with BC_UPDATE_GOLDEN=1 to make it";
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto expected = decodeImage(bytes);
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->width(), picture->width());
    ASSERT_EQ(expected->height(), picture->height());
    std::vector<Color32> a = expected->getPixels(), b = picture->getPixels();
    std::size_t bad = 0;
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int d = channelDiff(a[i], b[i]);
        total += d;
        if (d > 48) ++bad;
    }
    double mean = total / static_cast<double>(a.size());
    bool ok = bad * 200 <= a.size() && mean < 1.5;
    // Outside the source tree, wherever the test runs from.
    const std::string actual =
        (std::filesystem::temp_directory_path() / (std::string(name) + ".actual.png")).string();
    if (!ok) {
        std::vector<std::uint8_t> png = encodePng(*picture);
        std::ofstream(actual, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    EXPECT_TRUE(ok) << name << ": " << bad << " of " << a.size()
                    << " pixels differ by more than 48, mean " << mean << "; the picture is in "
                    << actual;
}

}  // namespace bc::test
