/*
 * Follows the single music player through launch, track changes and scene loads. launch() opens
 * the first scene and returns the player found in MusicManager::Instance; playing() names the
 * sources that sound, so one string comparison proves both that the right track plays and that no
 * other does. The player remembers the last dance track in actual, which PlayClick starts again
 * and which the menu music leaves alone. The tests use the rig's short tones, except the last,
 * which loads the committed tracks.
 */
#include "common/MusicManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/SceneNames.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

// The reference is good only while the rig lives: the player goes with the run, and Instance is
// then null.
MusicManager& launch(AppRig& rig) {
    rig.open(escenas::kInicio);
    EXPECT_TRUE(MusicManager::Instance);
    return *MusicManager::Instance;
}

// Which of the nine sources play, as "splash b3" (empty when none).
std::string playing(MusicManager& m) {
    std::string out;
    auto add = [&](const char* name, const std::weak_ptr<AudioSource>& s) {
        // The sources are held weakly, so one that no longer exists counts as not playing.
        if (auto p = s.lock(); p && p->isPlaying())
            out += (out.empty() ? "" : " ") + std::string(name);
    };
    add("splash", m.splash);
    const char* names[] = {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"};
    // pista() counts the dance tracks from 1 to 8, while the names start at index 0.
    for (int n = 1; n <= 8; ++n) add(names[n - 1], *m.pista(n));
    return out;
}

TEST(MusicManager, TheMenuMusicPlaysFromLaunchAndAcrossSceneLoads) {
    AppRig rig;
    MusicManager& m = launch(rig);
    EXPECT_EQ(playing(m), "splash");
    rig.engine().loadScene(escenas::kElegirEscena);
    rig.host.runFrames(2);
    // The same address as before the load, so the player was carried over and not built anew.
    EXPECT_EQ(MusicManager::Instance, &m);
    EXPECT_EQ(playing(m), "splash");
}

TEST(MusicManager, EachDanceTrackPlaysAloneAndBecomesTheCurrentOne) {
    AppRig rig;
    MusicManager& m = launch(rig);
    auto play = [&m](int n) {
        switch (n) {
            case 1:
                m.PlayB1();
                break;
            case 2:
                m.PlayB2();
                break;
            case 3:
                m.PlayB3();
                break;
            case 4:
                m.PlayB4();
                break;
            case 5:
                m.PlayB5();
                break;
            case 6:
                m.PlayB6();
                break;
            case 7:
                m.PlayB7();
                break;
            default:
                m.PlayB8();
                break;
        }
    };
    const char* names[] = {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"};
    // Up and down again, so every track has been stopped by another.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1}) {
        play(n);
        EXPECT_EQ(playing(m), names[n - 1]);
        // actual and pista(n) are both weak, so they are locked to compare the sources themselves.
        EXPECT_EQ(m.actual.lock(), m.pista(n)->lock());
        rig.host.runFrames(1);
    }
}

TEST(MusicManager, SwitchingTracksStopsTheOtherFromItsBeginning) {
    AppRig rig;
    MusicManager& m = launch(rig);
    m.PlayB5();
    rig.host.runFor(0.5);
    m.PlayB3();
    EXPECT_EQ(playing(m), "b3");
    EXPECT_EQ(m.actual.lock(), m.b3.lock());

    // The menu music: the dance stops, but it stays the one PlayClick replays.
    m.playSplash();
    EXPECT_EQ(playing(m), "splash");
    EXPECT_EQ(m.actual.lock(), m.b3.lock());

    // StopAll silences the sources but leaves actual pointing at b3, which is why PlayClick can
    // bring it back.
    m.StopAll();
    EXPECT_EQ(playing(m), "");
    m.PlayClick();
    EXPECT_EQ(playing(m), "b3");
    m.PlayClick();  // restarts it while it plays
    EXPECT_EQ(playing(m), "b3");
}

TEST(MusicManager, PlayClickDoesNothingBeforeAnyDanceTrack) {
    AppRig rig;
    MusicManager& m = launch(rig);
    m.StopAll();
    m.PlayClick();
    EXPECT_EQ(playing(m), "");
    // The menu music was playing after launch but was never recorded as a dance track, so
    // PlayClick finds nothing to start.
    EXPECT_TRUE(m.actual.expired());
}

TEST(MusicManager, ASecondPlayerFromAReloadedSceneGoesAndTheMusicPlaysOnUnbroken) {
    AppRig rig;
    MusicManager& m = launch(rig);
    // The mixed stream, frame by frame: one tone at one level, never silent,
    // never two players at once.
    std::vector<float> peaks;
    float peak = 0;
    // The samples are interleaved stereo, so a block of n frames holds 2n values.
    rig.host.mixer().addTap([&](const float* pcm, int frames, std::int64_t) {
        for (int i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(pcm[i]));
    });
    auto frame = [&] {
        // Reset before each frame, so a silent one cannot hide behind the peak of the frame
        // before.
        peak = 0;
        rig.host.runFrames(1);
        peaks.push_back(peak);
    };
    // One frame before the reload and six across it give seven peaks to compare.
    frame();
    rig.engine().loadScene(escenas::kInicio);
    for (int i = 0; i < 6; ++i) frame();

    int players = 0;
    for (GameObject* o : rig.engine().allObjects())
        players += o->getComponent<MusicManager>() ? 1 : 0;
    EXPECT_EQ(players, 1);
    EXPECT_EQ(MusicManager::Instance, &m);
    EXPECT_EQ(playing(m), "splash");
    // The tone's amplitude is 0.2 and it reaches the mix at 0.8 of that, so each peak should be
    // 0.16, give or take 0.01. A gap would fall towards 0, and a second player in step with the
    // first would rise towards 0.32.
    for (float p : peaks) EXPECT_NEAR(p, 0.2f * 0.8f, 0.01f) << "the menu tone, alone and unbroken";
}

TEST(MusicManager, ItsSlotEmptiesWithTheRun) {
    {
        AppRig rig;
        launch(rig);
    }
    // The block above has destroyed the rig. Instance is static and outlives it, so a pointer left
    // there would lead the next rig in this process to a dead player.
    EXPECT_EQ(MusicManager::Instance, nullptr);
}

// The committed tracks, through the real decoder, as the player holds them.
TEST(MusicManager, HoldsTheNineRealTracksEachLongEnoughAndADanceIsHeard) {
    // With realMusic the rig does not register its tone loader, so the engine's own loader reads
    // the files.
    AppRig rig({.realMusic = true});
    MusicManager& m = launch(rig);

    // Gives null both for a source that has gone and for one without a clip, so one check covers
    // the two.
    auto clipOf = [](const std::weak_ptr<AudioSource>& s) {
        auto p = s.lock();
        return p ? p->clip : nullptr;
    };
    auto menu = clipOf(m.splash);
    ASSERT_TRUE(menu) << "assets/music/menu.ogg";
    EXPECT_GT(menu->seconds(), 10.0);
    EXPECT_TRUE(m.splash.lock()->loop);
    // Each dance track outlasts the recording of its dance.
    const double lengths[] = {33, 22, 21.5, 50, 33, 22, 25.5, 46};
    for (int n = 1; n <= 8; ++n) {
        auto clip = clipOf(*m.pista(n));
        ASSERT_TRUE(clip) << rutaMusica(n);
        EXPECT_GE(clip->seconds(), lengths[n - 1]) << rutaMusica(n);
        // Decoded as it plays: no track sits whole in memory while it waits its turn.
        EXPECT_TRUE(clip->isStreamed()) << rutaMusica(n);
    }

    double energy = 0;
    std::int64_t frames = 0;
    // Sums the squares of both channels; dividing by frames * 2 below gives the mean for each
    // sample, and its root is the level.
    rig.host.mixer().addTap([&](const float* pcm, int n, std::int64_t) {
        for (int i = 0; i < n * 2; ++i) energy += static_cast<double>(pcm[i]) * pcm[i];
        frames += n;
    });
    m.PlayB3();
    rig.host.runFor(1.0);
    // One second is about 48000 frames. The lower bound shows that the mixer really ran, and it
    // keeps the division below away from zero.
    ASSERT_GT(frames, 40000);
    const double rms = std::sqrt(energy / static_cast<double>(frames * 2));
    EXPECT_GT(rms, 0.02) << "the rock track through the mixer is not silence";
}

}  // namespace
}  // namespace bc
