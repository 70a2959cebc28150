/*
 * Checks AudioSource inside a running engine. Scene registers a mixer as a service, ties it to the
 * engine's frames and records the left channel through a tap on a listener, so each runFrame adds
 * 1600 samples to heard. The tests start and stop sources, run frames and look at the recorded
 * level; the last one leaves the mixer out.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace bc {
namespace {

struct Scene {
    AudioMixer mixer;          // outlives the engine, whose objects use it
    // Declared before the engine as well, since the listener's tap writes into it.
    std::vector<float> heard;  // left channel of everything mixed
    Engine engine;
    Scene() {
        engine.services().set<AudioMixer>(&mixer);
        driveMixerFromEngine(engine, mixer);
        auto& ear = engine.createObject("camera").addComponent<AudioListener>();
        ear.addTap([this](const float* s, int frames, std::int64_t) {
            for (int i = 0; i < frames; ++i) heard.push_back(s[2 * i]);
        });
    }
    // While the object is inactive the source does not wake, so playOnAwake finds the clip and the
    // other fields already set. The clip's 4800 frames last three engine frames.
    AudioSource& source(const char* name, float level, bool playOnAwake, bool loop = false) {
        auto& o = engine.createObject(name);
        o.setActive(false);  // fields first, then it wakes
        auto& s = o.addComponent<AudioSource>();
        s.clip = test::constantClip(level, level, 48000 / 10);  // 0.1 s
        s.playOnAwake = playOnAwake;
        s.loop = loop;
        o.setActive(true);
        return s;
    }
};

TEST(AudioSource, SourcesPlayOnAwakeMixAndEnd) {
    Scene scene;
    auto& a = scene.source("a", 0.25f, true);
    auto& b = scene.source("b", 0.5f, false);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    b.play();
    scene.engine.runFrame();  // 1/30 s of sound: both clips under way
    ASSERT_EQ(scene.heard.size(), 1600u);
    EXPECT_NEAR(scene.heard[100], 0.75f, 1e-4f) << "two sources are summed";
    // Six frames in all are 0.2 s, twice the length of the clips.
    for (int i = 0; i < 5; ++i) scene.engine.runFrame();
    EXPECT_FALSE(a.isPlaying()) << "a clip that does not loop ends";
    EXPECT_NEAR(scene.heard.back(), 0.0f, 1e-6f);
}

TEST(AudioSource, StopRestartLoopAndDisable) {
    Scene scene;
    auto& s = scene.source("s", 0.5f, true, /*loop=*/true);
    // Nine frames are 14400 samples, exactly three times the clip, so the last sample heard is
    // also the last of a loop.
    for (int i = 0; i < 9; ++i) scene.engine.runFrame();  // 0.3 s: three loops
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(scene.heard.back(), 0.5f, 1e-4f);
    s.stop();
    scene.engine.runFrame();
    EXPECT_NEAR(scene.heard.back(), 0.0f, 1e-6f);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying()) << "a disabled source is silent";
}

TEST(AudioSource, WithoutAMixerItIsSilentAndSaysSoOnce) {
    Engine engine;
    auto& s = engine.createObject("s").addComponent<AudioSource>();
    // Played twice so that a message logged on each call would be counted twice below.
    s.play();
    s.play();
    EXPECT_FALSE(s.isPlaying());
    int lines = 0;
    for (auto& l : engine.log().lines())
        lines += l.text.find("no audio mixer") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace bc
