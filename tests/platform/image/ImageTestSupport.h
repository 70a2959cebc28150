#pragma once
// Helpers shared by the image tests: test-data paths, file bytes, a log of
// their own, and a tolerant comparison of two images.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/image/Texture.h"

// The image corpus is kept outside the repository (BC_TESTDATA_DIR, by default
// ../shared/testdata beside the checkout): a test that reads it starts with
// BC_NEEDS_CORPUS(), which skips it, naming the folder, when the folder is missing.
#define BC_NEEDS_CORPUS()                                                             \
    do {                                                                              \
        if (!std::filesystem::is_directory(BC_TESTDATA_DIR))                          \
            GTEST_SKIP() << "the image corpus folder " BC_TESTDATA_DIR " is missing " \
                            "(give another with -DBC_TESTDATA_DIR=...)";              \
    } while (false)

namespace bc::test {

inline std::filesystem::path testdata(const std::string& relative) {
    return std::filesystem::path(BC_TESTDATA_DIR) / relative;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a fresh log, so a test reads only its own lines.
class WithOwnLog : public ::testing::Test {
  protected:
    void SetUp() override { Log::setCurrent(&log); }
    void TearDown() override { Log::setCurrent(nullptr); }
    bool logged(const std::string& text) const { return log.contains(text); }
    bool loggedError() const {
        for (const LogLine& line : log.lines())
            if (line.level == LogLevel::Error) return true;
        return false;
    }
    Log log;
};

// Mean absolute difference per channel (RGB) of two same-size readable textures.
inline double meanDifference(const Texture& a, const Texture& b) {
    std::vector<Color32> pa = a.getPixels();
    std::vector<Color32> pb = b.getPixels();
    if (pa.size() != pb.size() || pa.empty()) return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < pa.size(); ++i)
        sum +=
            std::abs(pa[i].r - pb[i].r) + std::abs(pa[i].g - pb[i].g) + std::abs(pa[i].b - pb[i].b);
    return sum / (3.0 * static_cast<double>(pa.size()));
}

}  // namespace bc::test
