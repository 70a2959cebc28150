// The committed tracks in assets/music, heard through the decoder the app uses.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "tests/tools/musicgen/DecodedAudio.h"
#include "tools/musicgen/Loudness.h"
#include "tools/musicgen/TrackAnalysis.h"

namespace bc::music {
namespace {

struct Track {
    const char* file;
    double mustCover;  // seconds of music the player needs: the dance's recording length
};

// The menu loops, so any length of a few bars will do; a dance track must outlast
// the recording of its dance, with a second to spare for the start-up.
constexpr Track kTracks[] = {
    {"menu.ogg", 20.0},   {"baile1.ogg", 33.0}, {"baile2.ogg", 22.0},
    {"baile3.ogg", 21.5}, {"baile4.ogg", 50.0}, {"baile5.ogg", 33.0},
    {"baile6.ogg", 22.0}, {"baile7.ogg", 25.5}, {"baile8.ogg", 46.0},
};
constexpr double kSpareSeconds = 1.0;

void PrintTo(const Track& track, std::ostream* os) {
    *os << track.file;
}

std::filesystem::path musicDir() {
    return std::filesystem::path(BC_ASSETS_DIR) / "music";
}

// Each file is decoded once for the whole suite.
const testing::Decoded& decoded(const std::string& file) {
    static std::map<std::string, testing::Decoded> cache;
    auto it = cache.find(file);
    if (it == cache.end()) {
        std::string error;
        std::optional<testing::Decoded> d =
            testing::decodeAudioFile((musicDir() / file).string(), &error);
        if (!d) throw std::runtime_error(error);
        it = cache.emplace(file, std::move(*d)).first;
    }
    return it->second;
}

Audio slice(const Audio& a, double from, double to) {
    Audio out;
    out.sampleRate = a.sampleRate;
    const auto f = static_cast<std::size_t>(from * a.sampleRate);
    const auto t = std::min(a.frames(), static_cast<std::size_t>(to * a.sampleRate));
    out.left.assign(a.left.begin() + static_cast<long>(f), a.left.begin() + static_cast<long>(t));
    out.right.assign(a.right.begin() + static_cast<long>(f),
                     a.right.begin() + static_cast<long>(t));
    return out;
}

class MusicAsset : public ::testing::TestWithParam<Track> {};

TEST_P(MusicAsset, decodesAsStereoVorbisAt48kHzAndOutlastsItsDance) {
    const Track track = GetParam();
    ASSERT_TRUE(std::filesystem::exists(musicDir() / track.file)) << track.file;
    const testing::Decoded& d = decoded(track.file);
    EXPECT_EQ(d.codec, "vorbis");
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.audio.sampleRate, 48000);
    EXPECT_GE(d.audio.seconds(), track.mustCover + kSpareSeconds) << track.file;
}

TEST_P(MusicAsset, soundsFromTheFirstHalfSecondThroughTheWholeDance) {
    const Track track = GetParam();
    const Audio& a = decoded(track.file).audio;
    const std::vector<double> rms = rmsEnvelope(slice(a, 0, track.mustCover), 0.5);
    ASSERT_FALSE(rms.empty());
    // The recording starts with the music: no silent lead-in.
    EXPECT_GT(rms.front(), -40.0) << track.file;
    int audible = 0;
    for (double r : rms) audible += r > -45.0 ? 1 : 0;
    EXPECT_GE(audible, static_cast<int>(0.95 * rms.size())) << track.file;
}

TEST_P(MusicAsset, neverClipsAndSitsAtTheSharedLoudness) {
    const Track track = GetParam();
    const Audio& a = decoded(track.file).audio;
    EXPECT_LT(samplePeak(a), 0.98f) << track.file;
    EXPECT_NEAR(integratedLoudness(a), Normalisation{}.targetLufs, 1.0) << track.file;
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicAsset, ::testing::ValuesIn(kTracks),
                         [](const ::testing::TestParamInfo<Track>& info) {
                             return std::filesystem::path(info.param.file).stem().string();
                         });

TEST(MenuMusic, loopsWithoutASeam) {
    const Audio& a = decoded("menu.ogg").audio;
    const double end = a.seconds();
    // No fade-out and no fade-in: both sides of the seam play at a like level.
    const double tail = rmsEnvelope(slice(a, end - 0.25, end), 0.25).front();
    const double head = rmsEnvelope(slice(a, 0, 0.25), 0.25).front();
    EXPECT_GT(tail, -35.0);
    EXPECT_NEAR(tail, head, 6.0);
    // The jump from the last sample to the first is no bigger than the steps the
    // music takes anyway around it.
    float largestStep = 0;
    for (std::size_t i = a.frames() - 4800; i + 1 < a.frames(); ++i)
        largestStep = std::max(largestStep, std::abs(a.left[i + 1] - a.left[i]));
    for (std::size_t i = 0; i + 1 < 4800; ++i)
        largestStep = std::max(largestStep, std::abs(a.left[i + 1] - a.left[i]));
    EXPECT_LE(std::abs(a.left.front() - a.left.back()), largestStep);
    EXPECT_LE(std::abs(a.right.front() - a.right.back()), 2 * largestStep);
}

TEST(MusicFolder, holdsTheNineTracksInUnderTenMegabytes) {
    std::uintmax_t total = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(musicDir())) {
        if (!entry.is_regular_file()) continue;
        total += entry.file_size();
        ++files;
        EXPECT_EQ(entry.path().extension(), ".ogg") << entry.path();
    }
    EXPECT_EQ(files, 9);
    EXPECT_LT(total, 10u * 1000 * 1000);
}

}  // namespace
}  // namespace bc::music
