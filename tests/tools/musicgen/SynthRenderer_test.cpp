#include "tools/musicgen/SynthRenderer.h"

#include <gtest/gtest.h>

#include "tools/musicgen/Gm.h"
#include "tools/musicgen/Notation.h"
#include "tools/musicgen/TrackAnalysis.h"

namespace bc::music {
namespace {

// The small Debian soundfont keeps these renders quick.
const RenderOptions kSmallFont{.soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2"};

Song tinySong(bool loops) {
    Song s;
    s.name = "tiny";
    s.bpm = 120;
    s.endBeat = 8;
    s.loops = loops;
    s.tailSeconds = 1.0;
    s.parts = {{.name = "organ", .channel = 0, .program = 19, .reverb = 60},
               {.name = "drums", .channel = kDrumChannel, .bank = kDrumBank}};
    melody(s.parts[0], 0, "C4+E4+G4:4 | F4+A4+C5:3 G4:1.5", {.gate = 1.0, .beatsPerBar = 0});
    drumGrid(s.parts[1], 0, 8, 1, gm::drum::Kick, "x");
    return s;
}

TEST(SynthRenderer, rendersTheSameSamplesEveryTime) {
    const SynthRenderer synth(kSmallFont);
    std::optional<Audio> a = synth.render(tinySong(false));
    std::optional<Audio> b = synth.render(tinySong(false));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->sampleRate, 48000);
    // The last note ends half a beat past the end beat; then a second of tail.
    EXPECT_EQ(a->frames(), static_cast<std::size_t>(48000 * (4.25 + 1.0)));
    EXPECT_EQ(a->left, b->left);
    EXPECT_EQ(a->right, b->right);
    // Music while the notes play, silence at the very end of the tail.
    const std::vector<double> rms = rmsEnvelope(*a, 0.5);
    EXPECT_GT(rms[1], -40.0);
    EXPECT_EQ(a->left.back(), 0.0f);
}

TEST(SynthRenderer, aLoopStartsWithTheSoundOfItsOwnEnd) {
    // One note near the end that rings across the loop's seam, nothing at its start.
    Song s = tinySong(true);
    s.parts[0].notes.clear();
    s.parts[1].notes.clear();
    melody(s.parts[0], 6, "A4:3", {.gate = 1.0, .beatsPerBar = 0});
    const SynthRenderer synth(kSmallFont);
    std::optional<Audio> loop = synth.render(s);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->frames(), static_cast<std::size_t>(48000 * 4.0));
    EXPECT_GT(rmsEnvelope(*loop, 0.25).front(), -40.0);
    // Played once, the same score starts silent.
    s.loops = false;
    std::optional<Audio> once = synth.render(s);
    ASSERT_TRUE(once);
    EXPECT_LT(rmsEnvelope(*once, 0.25).front(), -100.0);
}

TEST(SynthRenderer, aMissingSoundfontOrProgramIsAnErrorNotSilence) {
    std::string error;
    EXPECT_FALSE(
        SynthRenderer({.soundFont = "/nonexistent/font.sf2"}).render(tinySong(false), &error));
    EXPECT_NE(error.find("/nonexistent/font.sf2"), std::string::npos) << error;
    Song odd = tinySong(false);
    odd.parts[0].bank = 77;
    error.clear();
    EXPECT_FALSE(SynthRenderer(kSmallFont).render(odd, &error));
    EXPECT_NE(error.find("bank 77"), std::string::npos) << error;
}

TEST(SynthRenderer, namesTheSoundfontsPresets) {
    const SynthRenderer synth;
    EXPECT_EQ(synth.presetName(0, gm::Celesta), "Celesta");
    EXPECT_EQ(synth.presetName(0, gm::TubularBells), "Tubular Bells");
    EXPECT_EQ(synth.presetName(77, 0), "");
}

}  // namespace
}  // namespace bc::music
