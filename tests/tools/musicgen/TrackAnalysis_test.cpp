/*
 * Runs the loudness and brightness measurements on generated sine tones, whose level and pitch are
 * known beforehand, so the expected values come from arithmetic and not from recorded output.
 */
#include "tools/musicgen/TrackAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace bc::music {
namespace {

Audio tone(double hertz, double amplitude, double seconds) {
    Audio a;
    const auto n = static_cast<std::size_t>(seconds * a.sampleRate);
    for (std::size_t i = 0; i < n; ++i) {
        const auto s =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz *
                                                    static_cast<double>(i) / a.sampleRate));
        a.left.push_back(s);
        a.right.push_back(s);
    }
    return a;
}

TEST(TrackAnalysis, rmsEnvelopeReadsEachWindowInDecibels) {
    Audio a = tone(440, 0.5, 1.0);
    const Audio quiet = tone(440, 0.0, 0.5);
    a.left.insert(a.left.end(), quiet.left.begin(), quiet.left.end());
    a.right.insert(a.right.end(), quiet.right.begin(), quiet.right.end());
    // One second of tone and half a second of silence fill three half-second windows.
    const std::vector<double> rms = rmsEnvelope(a, 0.5);
    ASSERT_EQ(rms.size(), 3u);
    // A sine's RMS is its amplitude over the square root of two: 0.5 gives about 0.354, or -9.03
    // dB.
    EXPECT_NEAR(rms[0], 20 * std::log10(0.5 / std::sqrt(2.0)), 0.05);
    // Pure zeros must read as the -120 floor, not as minus infinity.
    EXPECT_EQ(rms[2], -120.0);
}

TEST(TrackAnalysis, brightnessFollowsThePitch) {
    for (double hz : {250.0, 1000.0, 4000.0})
        EXPECT_NEAR(spectralCentroids(tone(hz, 0.3, 0.5), 0.5).front(), hz, hz * 0.05) << hz;
    EXPECT_LT(energyAbove(tone(1000, 0.3, 1), 2000), 0.01);
    EXPECT_GT(energyAbove(tone(3000, 0.3, 1), 2000), 0.99);
    EXPECT_EQ(spectralCentroids(tone(1000, 0.0, 0.5), 0.5).front(), 0.0);
}

}  // namespace
}  // namespace bc::music
