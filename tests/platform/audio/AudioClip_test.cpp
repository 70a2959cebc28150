/*
 * Checks how AudioClip measures its length in stereo frames and what it does with unusable
 * samples.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace bc {
namespace {

TEST(AudioClip, LengthInFramesAndSecondsAt48kHz) {
    // A frame is a left and a right sample, so 144000 floats make 72000 frames, and 72000 / 48000
    // is 1.5 seconds.
    AudioClip clip("c", std::vector<float>(2 * 72000, 0.1f));
    EXPECT_EQ(clip.frames(), 72000);
    EXPECT_DOUBLE_EQ(clip.seconds(), 1.5);
    EXPECT_EQ(clip.name(), "c");
}

TEST(AudioClip, NonFiniteSamplesBecomeSilenceAndAnUnpairedOneIsDropped) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::size_t from = Log::current().size();
    // Five samples make two frames; the fifth, 0.75, has no partner and is dropped.
    AudioClip clip("bad", {0.5f, std::nanf(""), -inf, 0.25f, 0.75f});
    ASSERT_EQ(clip.frames(), 2);
    const float expected[] = {0.5f, 0.0f, 0.0f, 0.25f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clip.samples()[i], expected[i]) << i;
    EXPECT_TRUE(Log::current().contains("AudioClip 'bad': odd sample count", from));
}

}  // namespace
}  // namespace bc
