/*
 * Encodes synthesised tones with writeOggVorbis and looks at what reaches the disk. One test
 * decodes the file again through the FFmpeg helper to compare length, level and channel
 * separation, one compares raw bytes, and one provokes failures to see that no partial file stays.
 * Each test works in a temporary directory of its own.
 */
#include "tools/musicgen/OggVorbisWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "tests/tools/musicgen/DecodedAudio.h"
#include "tools/musicgen/TrackAnalysis.h"

namespace bc::music {
namespace {

// The channels differ in both pitch and level, so swapped or mixed channels would show in the
// decoded result.
Audio twoTones(double seconds) {
    Audio a;
    const auto n = static_cast<std::size_t>(seconds * a.sampleRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / a.sampleRate;
        a.left.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * t)));
        a.right.push_back(static_cast<float>(0.25 * std::sin(2 * std::numbers::pi * 660 * t)));
    }
    return a;
}

// The directory name holds the test's name, so tests of this fixture do not share files. TearDown
// also runs after a failed ASSERT and removes whatever was written.
class OggVorbisWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("musicgen-ogg-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

std::string bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(OggVorbisWriterTest, writesAStreamThatDecodesToTheSameLengthAndLevels) {
    const Audio audio = twoTones(1.37);
    const auto path = dir_ / "tones.ogg";
    std::string error;
    ASSERT_TRUE(writeOggVorbis(path.string(), audio, {.comments = {{"TITLE", "tones"}}}, &error))
        << error;
    std::optional<testing::Decoded> d = testing::decodeAudioFile(path.string(), &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->codec, "vorbis");
    EXPECT_EQ(d->channels, 2);
    EXPECT_EQ(d->audio.frames(), audio.frames());  // the end is trimmed to the sample
    const std::vector<double> before = rmsEnvelope(audio, 0.5);
    // Window 1 covers 0.5 to 1.0 s, which keeps the comparison away from the start and the trimmed
    // end.
    EXPECT_NEAR(rmsEnvelope(d->audio, 0.5)[1], before[1], 0.3);
    // The channels stay apart: left keeps the louder tone.
    double l = 0, r = 0;
    for (std::size_t i = 0; i < d->audio.frames(); ++i) {
        l += d->audio.left[i] * d->audio.left[i];
        r += d->audio.right[i] * d->audio.right[i];
    }
    // The sums are powers, hence the factor 10: the amplitude ratio 0.5 / 0.25 = 2 gives a power
    // ratio of 4, about 6.02 dB.
    EXPECT_NEAR(10 * std::log10(l / r), 6.0, 0.5);
}

TEST_F(OggVorbisWriterTest, theSameAudioAndSerialGiveTheSameBytes) {
    const Audio audio = twoTones(0.5);
    ASSERT_TRUE(writeOggVorbis((dir_ / "a.ogg").string(), audio, {.serial = 42}));
    ASSERT_TRUE(writeOggVorbis((dir_ / "b.ogg").string(), audio, {.serial = 42}));
    // An Ogg stream carries its serial number in every page header, so changing it alone must
    // change the bytes.
    ASSERT_TRUE(writeOggVorbis((dir_ / "c.ogg").string(), audio, {.serial = 43}));
    EXPECT_EQ(bytes(dir_ / "a.ogg"), bytes(dir_ / "b.ogg"));
    EXPECT_NE(bytes(dir_ / "a.ogg"), bytes(dir_ / "c.ogg"));
}

TEST_F(OggVorbisWriterTest, aFailedWriteLeavesNothingBehind) {
    std::string error;
    const auto missing = dir_ / "no-such-dir" / "x.ogg";
    EXPECT_FALSE(writeOggVorbis(missing.string(), twoTones(0.2), {}, &error));
    EXPECT_NE(error.find("x.ogg"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(missing.string() + ".part"));

    // A file that cannot be moved into place (a directory holds the name): what
    // was there stays, and the half-way file is gone.
    const auto busy = dir_ / "busy.ogg";
    // The inner directory makes the target non-empty, so neither a rename over it nor a plain
    // remove can clear it away.
    std::filesystem::create_directories(busy / "inside");
    EXPECT_FALSE(writeOggVorbis(busy.string(), twoTones(0.2), {}, &error));
    EXPECT_TRUE(std::filesystem::is_directory(busy / "inside"));
    EXPECT_FALSE(std::filesystem::exists(busy.string() + ".part"));
}

}  // namespace
}  // namespace bc::music
