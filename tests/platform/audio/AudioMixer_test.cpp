/*
 * Feeds clips of known samples to an AudioMixer and checks what reaches its taps. The mixer moves
 * only when a test calls mix with a number of frames or advanceTo with an absolute time, so
 * samples, block sizes and timestamps can be predicted. The playing helper supplies the voices,
 * and a Capture or a lambda listens. Beyond sums and limiting, the tests pin down the timeline,
 * changes to the tap list during a callback, stale voice ids and mixing without allocation.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tests/platform/audio/AllocationCounter.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace bc {
namespace {

using test::Capture;
using test::constantClip;

// Sets the voice up fully before play(). Callers get the id and not the pointer, since an id can
// still be checked after its voice is destroyed.
VoiceId playing(AudioMixer& mixer, std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
                bool loop = false) {
    VoiceId id = mixer.createVoice();
    Voice* v = mixer.voice(id);
    v->setClip(std::move(clip));
    v->setVolume(volume);
    v->setLoop(loop);
    v->play();
    return id;
}

TEST(AudioMixer, SumsThePlayingVoicesSampleBySample) {
    AudioMixer mixer;
    Capture out;
    mixer.addTap(out.tap());
    playing(mixer, constantClip(0.25f, -0.5f, 100));
    playing(mixer, constantClip(0.125f, 0.25f, 50), 0.5f);
    VoiceId stopped = playing(mixer, constantClip(0.3f, 0.3f, 100));
    mixer.voice(stopped)->stop();  // a stopped voice adds nothing

    mixer.mix(100);
    // The second voice plays at half volume: 0.125 becomes 0.0625 on the left and 0.25 becomes
    // 0.125 on the right. The sums stay below the limiter's knee and come out unbent.
    EXPECT_FLOAT_EQ(out.left(0), 0.25f + 0.0625f);
    EXPECT_FLOAT_EQ(out.right(0), -0.5f + 0.125f);
    EXPECT_FLOAT_EQ(out.left(49), 0.25f + 0.0625f);
    EXPECT_FLOAT_EQ(out.left(50), 0.25f) << "the short clip has ended";

    // The first voice used up its 100 frames in the mix above, so only the new one is heard, at
    // half level. The capture keeps growing, which makes 100 the index of the next frame.
    mixer.setMasterVolume(0.5f);
    playing(mixer, constantClip(0.25f, -0.5f, 100));
    mixer.mix(1);
    EXPECT_FLOAT_EQ(out.left(100), 0.125f);
    EXPECT_FLOAT_EQ(out.right(100), -0.25f);
}

TEST(AudioMixer, LimitsLoudSumsSoftlyWithinMinusOneToOne) {
    // Equal bounds demand the exact value; a range leaves the curve of the limiter open.
    struct Case {
        float sum;
        float low, high;  // expected range of the output
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f},      // below the knee: untouched
        {-0.9f, -0.9f, -0.9f},   // at the knee: untouched
        {0.95f, 0.92f, 0.95f},   // just above: bent a little
        {1.5f, 0.98f, 1.0f},     // over full scale: kept under it
        {-8.0f, -1.0f, -0.99f},  // far over: close to full scale, never past
    };
    for (Case c : cases) {
        AudioMixer mixer;
        Capture out;
        mixer.addTap(out.tap());
        // Split over two voices so the value is a real sum.
        playing(mixer, constantClip(c.sum / 2, c.sum / 2, 10));
        playing(mixer, constantClip(c.sum / 2, c.sum / 2, 10));
        mixer.mix(1);
        EXPECT_GE(out.left(0), c.low) << c.sum;
        EXPECT_LE(out.left(0), c.high) << c.sum;
    }
}

TEST(AudioMixer, LimiterIsMonotonicSoLouderNeverComesOutQuieter) {
    AudioMixer mixer;
    Capture out;
    mixer.addTap(out.tap());
    // The left channel climbs from 0 to 4 in steps of 0.01 and the right is its negative, so one
    // pass checks the curve on both sides of zero.
    std::vector<float> rising;
    for (int i = 0; i <= 400; ++i) {
        rising.push_back(static_cast<float>(i) / 100.0f);  // 0 .. 4
        rising.push_back(-static_cast<float>(i) / 100.0f);
    }
    playing(mixer, std::make_shared<const AudioClip>("rising", rising));
    mixer.mix(401);
    for (int f = 1; f <= 400; ++f) {
        // Equal neighbours are allowed: close to full scale, two different inputs may give the
        // same output.
        ASSERT_GE(out.left(f), out.left(f - 1)) << f;
        ASSERT_LE(out.left(f), 1.0f);
        ASSERT_EQ(out.right(f), -out.left(f)) << "symmetric";
    }
}

// Irregular frame times, as a real clock gives: the total is always
// round(time * 48000), and each block's timestamp is where the previous ones ended.
TEST(AudioMixer, ProducesExactlyTheFramesTheClockAdvancedWithTimestampsOnTheSameTimeline) {
    AudioMixer mixer(AudioMixerOptions{256});
    Capture out;
    mixer.addTap(out.tap());
    // Some steps are too small for a frame: 0.0000104 s is 0.4992 frames and rounds to 0, and
    // 1.0000001 s still rounds to 48000. Others need several blocks: from 0.1 to 0.3 s is 9600
    // frames, far above the limit of 256.
    const double times[] = {0.0, 0.0000104, 0.0166, 0.0171,    0.05,        0.0833333, 0.1,
                            0.3, 1.0 / 3.0, 1.0,    1.0000001, 2.718281828, 7.0};
    for (double t : times) {
        mixer.advanceTo(t);
        const auto expected = static_cast<std::int64_t>(std::llround(t * 48000.0));
        EXPECT_EQ(mixer.framePosition(), expected) << "t " << t;
        EXPECT_EQ(out.frames(), expected) << "t " << t;
    }
    std::int64_t frame = 0;
    // Recomputes each timestamp from the frames of the blocks before it, so a gap or an overlap
    // between blocks would show.
    for (const Capture::Block& b : out.blocks) {
        ASSERT_LE(b.frames, 256);
        ASSERT_EQ(b.timestampNs, AudioMixer::framesToNs(frame));
        frame += b.frames;
    }
    EXPECT_EQ(mixer.timestampNs(), 7'000'000'000);
}

TEST(AudioMixer, FixedFrameStepsDoNotDrift) {
    AudioMixer mixer;
    std::int64_t heard = 0;
    mixer.addTap([&](const float*, int frames, std::int64_t) { heard += frames; });
    // 1/60 s is 800 frames, 1/30 s is 1600; summing the step in floating point
    // drifts, but the mixer only ever looks at the absolute time.
    for (int frame = 1; frame <= 6000; ++frame) mixer.advanceTo(frame / 60.0);
    EXPECT_EQ(heard, 100 * 48000);
    // Here the time itself is summed and picks up rounding errors, so the expected total is taken
    // from t and not from a round 200 seconds.
    double t = 100.0;
    for (int frame = 0; frame < 3000; ++frame) mixer.advanceTo(t += 1.0 / 30.0);
    EXPECT_EQ(heard, static_cast<std::int64_t>(std::llround(t * 48000.0)));
}

TEST(AudioMixer, TimeGoingBackOrNotANumberProducesNothing) {
    AudioMixer mixer;
    mixer.advanceTo(1.0);
    // The last value is later than 1.0 but amounts to 48000.48 frames, which rounds back to 48000.
    // Because it follows the NaN, it also shows that the position is not spoiled by it.
    for (double t : {0.5, 1.0, -1.0, std::nan(""), 1.00001}) {
        mixer.advanceTo(t);
        EXPECT_EQ(mixer.framePosition(), 48000) << t;
    }
    mixer.mix(10);
    EXPECT_EQ(mixer.framePosition(), 48010);
}

TEST(AudioMixer, FramesToNanosecondsRoundsAndDoesNotOverflowOnLongRuns) {
    struct Case {
        std::int64_t frames, ns;
    };
    // One frame lasts 20833.33 ns and rounds down, two last 41666.67 and round up. In the last
    // case, a year, frames times 1'000'000'000 is about 1.5e21, beyond 64 bits, so multiplying
    // first and dividing later would overflow.
    const Case cases[] = {{0, 0},
                          {1, 20833},
                          {2, 41667},
                          {3, 62500},
                          {48000, 1'000'000'000},
                          {48000LL * 3600 * 24 * 365, 1'000'000'000LL * 3600 * 24 * 365}};
    for (Case c : cases) EXPECT_EQ(AudioMixer::framesToNs(c.frames), c.ns) << c.frames;
}

TEST(AudioMixer, TapsCanBeRemovedAndAddedFromInsideACallback) {
    AudioMixer mixer(AudioMixerOptions{100});
    std::vector<std::string> calls;
    // Declared ahead because the callbacks refer to ids that are assigned only when addTap
    // returns; no callback runs before mix.
    TapId self{}, other{}, late{};
    self = mixer.addTap([&](const float*, int, std::int64_t) {
        calls.push_back("self");
        // The callback goes on using its captures after this, so the mixer must keep a running tap
        // alive until it returns.
        mixer.removeTap(self);
        mixer.removeTap(other);  // later in the list: not called for this block either
        late = mixer.addTap([&](const float*, int, std::int64_t ts) {
            calls.push_back("late@" + std::to_string(ts));
        });
    });
    other = mixer.addTap([&](const float*, int, std::int64_t) { calls.push_back("other"); });
    // Three blocks of 100: the first reaches only "self", and the tap added during it hears the
    // blocks starting at frames 100 and 200.
    mixer.mix(300);
    const std::vector<std::string> expected = {"self",
                                               "late@" + std::to_string(mixer.framesToNs(100)),
                                               "late@" + std::to_string(mixer.framesToNs(200))};
    EXPECT_EQ(calls, expected);

    mixer.removeTap(late);
    mixer.removeTap(TapId{999});  // unknown: ignored
    mixer.mix(100);
    EXPECT_EQ(calls.size(), 3u);
}

TEST(AudioMixer, TapAddedAndRemovedInTheSameCallbackIsNeverCalled) {
    AudioMixer mixer(AudioMixerOptions{10});
    int ghostCalls = 0;
    // Runs for five blocks and adds and removes a new tap in each.
    mixer.addTap([&](const float*, int, std::int64_t) {
        TapId ghost = mixer.addTap([&](const float*, int, std::int64_t) { ++ghostCalls; });
        mixer.removeTap(ghost);
    });
    mixer.mix(50);
    EXPECT_EQ(ghostCalls, 0);
}

TEST(AudioMixer, FailingTapIsLoggedOnceAndTheOthersStillGetSound) {
    AudioMixer mixer(AudioMixerOptions{10});
    const std::size_t from = Log::current().size();
    // Registered before the capture, so the capture gets its sound only if the mixer carries on
    // after the exception. Ten blocks fail, yet one line is logged.
    mixer.addTap([](const float*, int, std::int64_t) { throw std::runtime_error("disk full"); });
    Capture out;
    mixer.addTap(out.tap());
    mixer.mix(100);
    EXPECT_EQ(out.frames(), 100);
    EXPECT_EQ(test::countLogLines("AudioMixer: a tap failed: disk full", from), 1);
}

TEST(AudioMixer, MixingFromInsideATapIsRefused) {
    AudioMixer mixer(AudioMixerOptions{10});
    const std::size_t from = Log::current().size();
    bool once = false;
    mixer.addTap([&](const float*, int, std::int64_t) {
        if (!once) mixer.mix(1000);
        once = true;
    });
    mixer.mix(10);
    // A nested mix that was accepted would have moved the position past 10.
    EXPECT_EQ(mixer.framePosition(), 10);
    EXPECT_TRUE(Log::current().contains("mixing from inside a tap", from));
}

TEST(AudioMixer, DestroyedVoiceFallsSilentAndItsIdGoesStale) {
    AudioMixer mixer;
    Capture out;
    mixer.addTap(out.tap());
    VoiceId a = playing(mixer, constantClip(0.5f, 0.5f, 1000));
    mixer.mix(10);
    mixer.destroyVoice(a);
    EXPECT_EQ(mixer.voice(a), nullptr);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    mixer.mix(10);
    // Frame 9 is the last one mixed before the voice was destroyed, frame 10 the first one after.
    EXPECT_EQ(out.left(9), 0.5f);
    EXPECT_EQ(out.left(10), 0.0f);

    VoiceId b = mixer.createVoice("b");  // reuses the slot, not the id
    // With the same index but unequal ids, an id must hold more than the slot; that is how the old
    // one is recognised as stale.
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b, a);
    EXPECT_EQ(mixer.voice(a), nullptr);
    ASSERT_NE(mixer.voice(b), nullptr);
    EXPECT_EQ(mixer.voice(b)->name(), "b");
    mixer.destroyVoice(a);  // stale: b lives on
    EXPECT_NE(mixer.voice(b), nullptr);
    EXPECT_EQ(mixer.voice(VoiceId{}), nullptr);
}

TEST(AudioMixer, SteadyStateMixingAllocatesNothing) {
    AudioMixer mixer(AudioMixerOptions{512});
    playing(mixer, constantClip(0.3f, 0.3f, 48000), 0.8f, true);
    playing(mixer, constantClip(0.9f, 0.9f, 7000), 1.0f, true);  // loud: the limiter works
    playing(mixer, constantClip(0.1f, 0.1f, 3000));              // ends along the way
    double sum = 0;
    // Only adds numbers up. A Capture would grow its vectors here and spoil the count.
    mixer.addTap([&](const float* s, int frames, std::int64_t) {
        for (int i = 0; i < frames * 2; ++i) sum += s[i];
    });
    mixer.advanceTo(0.1);  // warm up

    // The counter covers the whole program, so nothing else that allocates may stand between this
    // line and the comparison.
    const long before = test::allocationCount();
    // Continues from 4/30 s, just after the warm-up, to 10 s. Both looping clips wrap around many
    // times on the way.
    for (int frame = 4; frame <= 300; ++frame) mixer.advanceTo(frame / 30.0);
    EXPECT_EQ(test::allocationCount(), before);
    // Shows that sound was really mixed, so the unchanged count does not come from an idle mixer.
    EXPECT_GT(sum, 0.0);
}

}  // namespace
}  // namespace bc
