/*
 * Drives one voice through an AudioMixer and checks what is heard, frame by frame. Each test sets
 * a clip, changes the voice's state and calls mix(), and the tap appends the output to a Capture.
 * Captured frames are therefore numbered from the mixer's start, not from the clip's. Ramp clips
 * have a known value for each frame, so a captured sample shows which clip frame was played.
 */
#include "platform/audio/Voice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace bc {
namespace {

using test::Capture;
using test::rampClip;
using test::rampValue;

// A mixer with one voice and a capturing tap.
struct OneVoice {
    // The default block is longer than many of the mixes here, which then fit in one block; tests
    // about block edges pass a smaller size.
    explicit OneVoice(int blockFrames = 1024) : mixer(AudioMixerOptions{blockFrames}) {
        id = mixer.createVoice("v");
        mixer.addTap(capture.tap());
    }
    Voice& voice() { return *mixer.voice(id); }
    AudioMixer mixer;
    VoiceId id;
    Capture capture;
};

TEST(Voice, StopSilencesAndPlayStartsAgainFromTheFirstFrame) {
    OneVoice s;
    s.voice().setClip(rampClip(1000));
    s.voice().play();
    s.mixer.mix(100);
    s.voice().stop();
    EXPECT_FALSE(s.voice().isPlaying());
    EXPECT_EQ(s.voice().position(), 0);
    s.mixer.mix(50);
    s.voice().play();
    s.mixer.mix(10);

    // Captured so far: 0-99 the clip, 100-149 silence after stop(), 150-159 the clip again from
    // its frame 0.
    EXPECT_FLOAT_EQ(s.capture.left(99), rampValue(99));
    for (int f = 100; f < 150; ++f) ASSERT_EQ(s.capture.left(f), 0.0f) << f;
    for (int f = 0; f < 10; ++f) {
        EXPECT_FLOAT_EQ(s.capture.left(150 + f), rampValue(f));
        EXPECT_FLOAT_EQ(s.capture.right(150 + f), -rampValue(f));
    }
}

TEST(Voice, PlayWhilePlayingRestartsFromTheFirstFrame) {
    OneVoice s;
    s.voice().setClip(rampClip(1000));
    s.voice().play();
    s.mixer.mix(300);
    s.voice().play();
    // The mixer had already put out 300 frames, so the restart shows at captured frame 300, and
    // the position counts the 5 frames since then.
    s.mixer.mix(5);
    EXPECT_FLOAT_EQ(s.capture.left(300), rampValue(0));
    EXPECT_EQ(s.voice().position(), 5);
}

// Clip length against block size: the wrap falls inside blocks, on their edges, and
// several times inside one block.
TEST(Voice, LoopingWrapsWithNoGapOrRepeatedFrame) {
    struct Case {
        int clipFrames;
        int blockFrames;
        std::vector<int> steps;
    };
    // With a 300-frame clip, 1000 frames wrap at 300, 600 and 900. In the second case the steps 7
    // + 293 end exactly on the clip's last frame, so the wrap has to carry over from one mix()
    // call to the next.
    const Case cases[] = {
        {300, 1024, {1000}},            // three wraps inside one block
        {300, 64, {7, 293, 300, 401}},  // wraps inside and on block edges
        {256, 64, {1024}},              // clip a whole number of blocks
        {1, 16, {37}},                  // a one-frame clip
    };
    for (const Case& c : cases) {
        OneVoice s(c.blockFrames);
        s.voice().setClip(rampClip(c.clipFrames));
        s.voice().setLoop(true);
        s.voice().play();
        for (int step : c.steps) s.mixer.mix(step);
        SCOPED_TRACE(::testing::Message() << "clip " << c.clipFrames << " block " << c.blockFrames);
        EXPECT_TRUE(s.voice().isPlaying());
        for (std::int64_t f = 0; f < s.capture.frames(); ++f) {
            // Captured frame 650 of a 300-frame clip must be clip frame 50; a gap or a repeated
            // frame would shift everything after it.
            ASSERT_FLOAT_EQ(s.capture.left(f), rampValue(f % c.clipFrames)) << "frame " << f;
        }
    }
}

TEST(Voice, ClipThatDoesNotLoopEndsAfterItsLastFrame) {
    struct Case {
        int clipFrames;
        int blockFrames;
    };
    // The end inside a block, exactly on a block's edge, and in a later block.
    for (Case c : {Case{300, 1024}, Case{256, 64}, Case{300, 64}}) {
        OneVoice s(c.blockFrames);
        s.voice().setClip(rampClip(c.clipFrames));
        s.voice().play();
        // Mixes exactly the clip's length, so the voice must notice the end without being asked
        // for one frame more. With 64-frame blocks, 256 is four full blocks, while 300 leaves 44
        // frames for a fifth.
        s.mixer.mix(c.clipFrames);
        EXPECT_FALSE(s.voice().isPlaying()) << "silent as soon as the last frame was heard";
        EXPECT_EQ(s.voice().position(), 0);
        s.mixer.mix(500);
        for (int f = 0; f < c.clipFrames; ++f) ASSERT_FLOAT_EQ(s.capture.left(f), rampValue(f));
        for (std::int64_t f = c.clipFrames; f < s.capture.frames(); ++f) {
            ASSERT_EQ(s.capture.left(f), 0.0f) << f;
        }
    }
}

TEST(Voice, EmptyClipEndsAtOnceEvenWhenLooping) {
    OneVoice s;
    s.voice().setClip(std::make_shared<const AudioClip>("empty", std::vector<float>{}));
    // Going back to the start of a clip with no frames yields nothing to play, so looping mustn't
    // keep the voice alive.
    s.voice().setLoop(true);
    s.voice().play();
    s.mixer.mix(100);
    EXPECT_FALSE(s.voice().isPlaying());
}

TEST(Voice, VolumeScalesTheClipAndIsClampedToZeroOne) {
    struct Case {
        float set;
        float heard;
    };
    // NaN needs its own case: it compares false with both limits, so an ordinary clamp would let
    // it through into the output. It has to count as silence.
    const Case cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f},  {0.0f, 0.0f},
                          {1.5f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (Case c : cases) {
        OneVoice s;
        s.voice().setClip(test::constantClip(0.4f, -0.2f, 100));
        s.voice().setVolume(c.set);
        s.voice().play();
        s.mixer.mix(10);
        EXPECT_EQ(s.voice().volume(), c.heard) << c.set;
        EXPECT_FLOAT_EQ(s.capture.left(5), 0.4f * c.heard) << c.set;
        EXPECT_FLOAT_EQ(s.capture.right(5), -0.2f * c.heard) << c.set;
    }
}

TEST(Voice, WithoutAClipStaysSilentNotPlayingAndLogsOnce) {
    OneVoice s;
    const std::size_t from = Log::current().size();
    for (int i = 0; i < 3; ++i) {
        s.voice().play();
        EXPECT_FALSE(s.voice().isPlaying());
        s.mixer.mix(100);
    }
    // Three play() calls, one line: the message is given once for the missing clip, not once for
    // each attempt.
    EXPECT_EQ(test::countLogLines("Voice 'v': no clip", from), 1);
    for (std::int64_t f = 0; f < s.capture.frames(); ++f) ASSERT_EQ(s.capture.left(f), 0.0f);

    // A failed load hands the voice nullptr: the same, and logged again for that clip.
    s.voice().setClip(rampClip(10));
    s.voice().setClip(nullptr);
    s.voice().play();
    // `from` is still the mark taken at the top, so 2 means the earlier line plus one new one.
    EXPECT_EQ(test::countLogLines("Voice 'v': no clip", from), 2);
}

TEST(Voice, PauseKeepsThePositionAndResumeGoesOnFromIt) {
    OneVoice s;
    s.voice().setClip(rampClip(1000));
    s.voice().resume();  // not paused: nothing happens
    EXPECT_FALSE(s.voice().isPlaying());
    s.voice().play();
    s.mixer.mix(100);
    s.voice().pause();
    EXPECT_FALSE(s.voice().isPlaying());
    EXPECT_TRUE(s.voice().isPaused());
    s.mixer.mix(50);
    s.voice().resume();
    s.mixer.mix(10);
    for (int f = 100; f < 150; ++f) ASSERT_EQ(s.capture.left(f), 0.0f);
    // The 50 paused frames took up captured frames 100-149 but didn't move the clip on, so its
    // frame 100 is heard at 150.
    EXPECT_FLOAT_EQ(s.capture.left(150), rampValue(100));

    s.voice().pause();
    s.voice().play();  // play() after a pause starts over
    s.mixer.mix(1);
    // 100 played, 50 paused and 10 resumed frames come before this one, hence 160.
    EXPECT_FLOAT_EQ(s.capture.left(160), rampValue(0));
}

TEST(Voice, SettingAClipStopsTheVoice) {
    OneVoice s;
    s.voice().setClip(rampClip(1000));
    s.voice().play();
    s.mixer.mix(100);
    // The old position of 100 would also fit in the new clip, but it has to go back to 0 all the
    // same.
    s.voice().setClip(rampClip(500));
    EXPECT_FALSE(s.voice().isPlaying());
    EXPECT_EQ(s.voice().position(), 0);
}

}  // namespace
}  // namespace bc
