#include "tools/musicgen/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace bc::music {
namespace {

Audio sine(double hertz, double amplitude, double seconds, bool bothChannels = true) {
    Audio a;
    const auto n = static_cast<std::size_t>(seconds * a.sampleRate);
    a.left.resize(n);
    a.right.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto s =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz *
                                                    static_cast<double>(i) / a.sampleRate));
        a.left[i] = s;
        a.right[i] = bothChannels ? s : 0.0f;
    }
    return a;
}

void append(Audio& a, const Audio& b) {
    a.left.insert(a.left.end(), b.left.begin(), b.left.end());
    a.right.insert(a.right.end(), b.right.begin(), b.right.end());
}

TEST(Loudness, measuresTheReferenceSineAsTheStandardDoes) {
    // A 997 Hz sine at -20 dBFS reads -20 LUFS in both channels, -23 in one.
    const double amplitude = std::pow(10.0, -20.0 / 20.0);
    EXPECT_NEAR(integratedLoudness(sine(997, amplitude, 3)), -20.0, 0.1);
    EXPECT_NEAR(integratedLoudness(sine(997, amplitude, 3, false)), -23.0, 0.1);
    // K-weighting: the low shelf cuts 100 Hz by a little, the high shelf lifts 4 kHz.
    EXPECT_LT(integratedLoudness(sine(100, amplitude, 3)), -20.5);
    EXPECT_GT(integratedLoudness(sine(4000, amplitude, 3)), -18.0);
}

TEST(Loudness, silenceAndPausesDoNotPullTheMeasureDown) {
    EXPECT_EQ(integratedLoudness(sine(997, 0.0, 2)), kSilenceLufs);
    EXPECT_EQ(integratedLoudness(sine(997, 0.1, 0.2)), kSilenceLufs);  // shorter than a block
    Audio withPause = sine(997, 0.1, 2);
    append(withPause, sine(997, 0.0, 6));
    // Ungated, three quarters of silence would read 6 dB lower; the gates keep only
    // the music (and the blocks that straddle its end).
    EXPECT_NEAR(integratedLoudness(withPause), integratedLoudness(sine(997, 0.1, 2)), 0.5);
}

// The gain a stretch of audio was given, comparing it with the original.
double gainIn(const Audio& after, const Audio& before, std::size_t from, std::size_t to) {
    double a = 0, b = 0;
    for (std::size_t i = from; i < to; ++i) {
        a += std::abs(after.left[i]);
        b += std::abs(before.left[i]);
    }
    return a / b;
}

TEST(Loudness, normaliseReachesTheTargetAndLimitsOnlyAroundPeaks) {
    Audio a = sine(440, 0.05, 4);
    const std::size_t click = a.frames() / 3;
    a.left[click] = 0.9f;
    a.right[click] = -0.9f;
    const Audio before = a;
    const NormalisationResult r = normalise(a, {.targetLufs = -14, .ceiling = 0.8});
    EXPECT_NEAR(r.lufsAfter, -14.0, 0.3);
    EXPECT_LE(samplePeak(a), 0.8f + 1e-5f);
    EXPECT_EQ(r.peakAfter, samplePeak(a));
    EXPECT_GT(r.limitedShare, 0.0);
    const double gain = std::pow(10.0, r.gainDb / 20.0);
    // Away from the click the music plays at the full gain; just ahead of it the
    // gain is already down, so the click itself never passes the ceiling.
    EXPECT_NEAR(gainIn(a, before, click + 48000, click + 60000), gain, gain * 0.01);
    EXPECT_NEAR(gainIn(a, before, 0, click / 2), gain, gain * 0.01);
    EXPECT_LT(gainIn(a, before, click - 24, click), gain * 0.7);
}

TEST(Loudness, aLoopIsLimitedAcrossItsSeam) {
    // A click on the first sample: a loop must already be turned down at its end,
    // which plays just before it; a one-shot track must not.
    for (bool loops : {false, true}) {
        Audio a = sine(440, 0.05, 2);
        a.left[0] = a.right[0] = 0.9f;
        const Audio before = a;
        const NormalisationResult r =
            normalise(a, {.targetLufs = -14, .ceiling = 0.8, .loops = loops});
        const double gain = std::pow(10.0, r.gainDb / 20.0);
        const double end = gainIn(a, before, a.frames() - 110, a.frames());
        EXPECT_LE(samplePeak(a), 0.8f + 1e-5f);
        if (loops)
            EXPECT_LT(end, gain * 0.7);
        else
            EXPECT_NEAR(end, gain, gain * 0.01);
    }
}

TEST(Loudness, normaliseLeavesSilenceAlone) {
    Audio a = sine(440, 0.0, 1);
    const NormalisationResult r = normalise(a);
    EXPECT_EQ(r.gainDb, 0.0);
    EXPECT_EQ(samplePeak(a), 0.0f);
    Audio uneven;
    uneven.left.resize(10);
    EXPECT_THROW(normalise(uneven), std::invalid_argument);
}

}  // namespace
}  // namespace bc::music
