/*
 * Records a looping constant tone through an AudioInput into a recorder that merely takes notes.
 * The host runs in simulated time, so exact frame counts can be expected. The listener's sound
 * passes through the input, which stamps each block from the recording clock and hands it to
 * commitSamples(). The mixer is run for a second beforehand so that its own timeline and the
 * recording's differ.
 */
#include <gtest/gtest.h>

#include "hosts/headless/HeadlessHost.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/capture/AudioInput.h"
#include "platform/media/SimulatedRecordingClock.h"

namespace bc {
namespace {

// Keeps the stamp and length of every block of sound committed.
struct SoundLog final : VideoRecorder {
    struct Block {
        std::int64_t ns;
        int frames;
        float first;
    };
    std::vector<Block> blocks;
    bool commitFrame(const std::uint8_t*, int, int, int, std::int64_t) override { return true; }
    bool commitSamples(const float* s, int frames, int channels, int rate,
                       std::int64_t ns) override {
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(rate, 48000);
        // The first left sample is enough to tell sound from silence, as the tone is constant.
        blocks.push_back({ns, frames, s[0]});
        return true;
    }
    void dispose() override {}
};

TEST(AudioInput, CommitsTheListenersSoundContiguouslyOnTheRecordingClock) {
    HeadlessHost host;
    host.runFor(1.0);  // the mixer's timeline is a second ahead of the recording's
    auto& ear = host.engine().createObject("camera").addComponent<AudioListener>();
    auto& music = host.engine().createObject("music").addComponent<AudioSource>();
    std::vector<float> tone(2 * 48000, 0.5f);
    music.clip = std::make_shared<const AudioClip>("tone", std::move(tone));
    music.loop = true;
    music.play();

    SoundLog recorder;
    SimulatedRecordingClock clock([&] { return host.engine().time().unscaledTimeExact(); });
    AudioInput input(recorder, clock, ear);
    host.runFor(1.0);
    // The half second that follows must add nothing: the total stays at 48000 frames instead of
    // reaching 72000.
    input.dispose();
    host.runFor(0.5);

    ASSERT_FALSE(recorder.blocks.empty());
    EXPECT_EQ(recorder.blocks.front().ns, 0) << "sound starts at the recording's zero";
    std::int64_t frames = 0;
    for (std::size_t i = 0; i < recorder.blocks.size(); ++i) {
        const auto& b = recorder.blocks[i];
        // The expected stamp comes from the frames counted so far, so a gap or overlap between
        // blocks shows at once. After 800 frames it is 16666666.67 ns; the 1 ns margin covers
        // rounding to whole nanoseconds.
        EXPECT_NEAR(static_cast<double>(b.ns), frames * 1e9 / 48000.0, 1.0) << "block " << i;
        frames += b.frames;
        EXPECT_FLOAT_EQ(b.first, 0.5f);
    }
    EXPECT_EQ(frames, 48000) << "one second heard, none after dispose";
}

}  // namespace
}  // namespace bc
