/*
 * Plays short movies made on the spot by the ffmpeg command line and checks the player's count of
 * shown pictures, its position and its open state. Time moves only through advance, so the tests
 * need no real clock and give the same result at any step size. Files that cannot be played must
 * fail at play with a log line and leave the player closed. The last test covers the in-memory
 * fake.
 */
#include "platform/media/FfmpegMoviePlayer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "MediaTestSupport.h"
#include "platform/core/Log.h"
#include "platform/media/FakeMoviePlayer.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// A 2 s, 30 fps test video made by the ffmpeg command line (60 pictures).
class FfmpegMoviePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        movie_ = tmp_ / "movie.mp4";
        int status = 0;
        test::runProgram({"ffmpeg",
                          "-v",
                          "error",
                          "-f",
                          "lavfi",
                          "-i",
                          "testsrc2=size=160x120:rate=30:duration=2",
                          "-f",
                          "lavfi",
                          "-i",
                          "sine=frequency=440:duration=2",
                          "-c:v",
                          "libx264",
                          "-preset",
                          "ultrafast",
                          "-pix_fmt",
                          "yuv420p",
                          "-c:a",
                          "aac",
                          movie_.string()},
                         &status);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its movie.
        ASSERT_EQ(status, 0);
    }
    test::TempFolder tmp_;
    fs::path movie_;
};

TEST_F(FfmpegMoviePlayerTest, decodesEveryPictureAsTimeMovesOnAndStaysOpenUntilClosed) {
    // One picture per step, two steps per picture, and several pictures per step.
    for (double step : {1.0 / 30, 1.0 / 60, 0.25}) {
        FfmpegMoviePlayer player;
        ASSERT_TRUE(player.play(movie_.string()));
        // The first picture is shown by play itself, before time has moved.
        EXPECT_EQ(player.framesShown(), 1);
        while (player.position() < 1.0 - 1e-9) player.advance(step);
        EXPECT_EQ(player.framesShown(), 31) << "step " << step;  // pictures at 0 .. 1.0 s
        // Even the smallest step, 1/60 s, adds over 3 s here, well past the end of the 2 s movie.
        // The count must stop at 60.
        for (int i = 0; i < 200; ++i) player.advance(step);
        EXPECT_EQ(player.framesShown(), 60) << "step " << step;
        EXPECT_TRUE(player.atEnd());
        EXPECT_TRUE(player.isOpen()) << "only the user closes it";
        auto picture = player.picture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 160);
        EXPECT_EQ(picture->height, 120);
        EXPECT_NE(picture->rgba, nullptr);
        player.close();
        EXPECT_FALSE(player.isOpen());
        EXPECT_FALSE(player.picture());
    }
}

TEST_F(FfmpegMoviePlayerTest, aFileThatCannotBeDecodedIsLoggedAndClosesAtOnce) {
    std::ofstream(tmp_ / "text.mp4") << "not a video at all";
    {
        std::ifstream in(movie_, std::ios::binary);
        // By default ffmpeg writes an MP4's index at the end of the file, so the first 4096 bytes
        // look like a movie but cannot be decoded.
        std::string head(4096, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(tmp_ / "truncated.mp4", std::ios::binary) << head;
    }
    int status = 0;
    // A valid media file without any picture stream.
    test::runProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=duration=1", "-c:a",
                      "aac", (tmp_ / "sound-only.m4a").string()},
                     &status);
    ASSERT_EQ(status, 0);
    for (const char* name : {"missing.mp4", "text.mp4", "truncated.mp4", "sound-only.m4a"}) {
        FfmpegMoviePlayer player;
        std::size_t from = Log::current().size();
        EXPECT_FALSE(player.play((tmp_ / name).string())) << name;
        EXPECT_FALSE(player.isOpen()) << name;
        EXPECT_TRUE(Log::current().contains("MoviePlayer: cannot play", from)) << name;
        player.advance(1.0);  // harmless
        EXPECT_EQ(player.framesShown(), 0) << name;
    }
}

TEST_F(FfmpegMoviePlayerTest, playingAgainStartsOver) {
    FfmpegMoviePlayer player;
    ASSERT_TRUE(player.play(movie_.string()));
    player.advance(1.5);
    // Played again without a close in between: count and position must restart rather than run on
    // from 1.5 s.
    ASSERT_TRUE(player.play(movie_.string()));
    EXPECT_EQ(player.framesShown(), 1);
    EXPECT_DOUBLE_EQ(player.position(), 0);
}

TEST(FakeMoviePlayer, remembersWhatItPlayedAndIsOpenUntilClosed) {
    FakeMoviePlayer player;
    EXPECT_TRUE(player.play("/v.mp4"));
    player.advance(0.5);
    EXPECT_TRUE(player.isOpen());
    EXPECT_DOUBLE_EQ(player.secondsPlayed, 0.5);
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.played, std::vector<std::string>{"/v.mp4"});
}

}  // namespace
}  // namespace bc
