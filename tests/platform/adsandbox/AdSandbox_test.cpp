// The sandbox ad SDK runtime: scripts, the SDK thread, ad objects, the overlay.

#include "platform/adsandbox/AdSandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/adsandbox/SandboxAd.h"
#include "platform/adsandbox/SdkEvent.h"
#include "platform/adsandbox/TestAdOverlay.h"
#include "platform/engine/Engine.h"

namespace bc {
namespace {

using ::testing::ElementsAre;

TEST(AdBehaviourScript, ItemsApplyToAllKindsOrOneAndBadItemsAreReportedAlone) {
    SandboxScript s;
    // Commas, semicolons and spaces all separate items. One without a kind sets all three kinds,
    // and one with a kind sets only that kind.
    const auto errors =
        applyScriptText(s,
                        "fill=0.25, latency=2 interstitial.error=3;rewarded.close=-1 fill=x "
                        "bogus=1 video.fill=1 nokey");
    // The later "fill=x" is reported and leaves the 0.25 that was set before it.
    EXPECT_DOUBLE_EQ(s.banner.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.rewarded.latency, 2);
    EXPECT_EQ(s.interstitial.errorCode, 3);
    EXPECT_EQ(s.banner.errorCode, 0);
    EXPECT_DOUBLE_EQ(s.rewarded.closeAfter, -1);
    EXPECT_DOUBLE_EQ(s.interstitial.closeAfter, AdBehaviour{}.closeAfter);
    EXPECT_THAT(errors, ElementsAre("fill=x: fill must be a number from 0 to 1",
                                    "bogus=1: unknown key (fill, latency, error, close, countdown)",
                                    "video.fill=1: the kind is banner, interstitial or rewarded",
                                    "nokey: an item reads key=value"));
    // Each value is a number but out of range for its key: a fill above 1, a latency below 0 and
    // an error code that is not whole. A close of -1 is accepted above, where it means that the ad
    // does not close by itself.
    EXPECT_EQ(applyScriptText(s, "fill=1.5 latency=-1 error=2.5").size(), 3u);
}

TEST(SdkEvent, AHandlerRemovedWhileFiringStillRunsThisTimeAndNotAfter) {
    SdkEvent<int> e;
    std::vector<int> seen;
    // Declared before the first handler, which captures it by reference, and filled in once the
    // second handler is subscribed.
    SdkEvent<int>::Id second = 0;
    e.subscribe([&](int v) {
        seen.push_back(v);
        e.unsubscribe(second);
    });
    second = e.subscribe([&](int v) { seen.push_back(v * 10); });
    // The first handler adds 1 and removes the second, which still adds 10 because this round had
    // already begun. The next round reaches the first handler only and adds 2.
    e.fire(1);
    e.fire(2);
    EXPECT_THAT(seen, ElementsAre(1, 10, 2));
    EXPECT_FALSE(e.unsubscribe(second));
}

// An engine with one sandbox, set up from a script text. The engine is declared first because the
// sandbox refers to it and has to be gone before it.
struct Rig {
    Engine engine;
    std::shared_ptr<AdSandbox> sandbox;
    explicit Rig(SandboxTiming timing, std::string_view script = "", bool takesTaps = false) {
        SandboxScript s;
        // Complaints about the script are dropped here, so a typing mistake in a test's script
        // shows only as a behaviour left at its default.
        applyScriptText(s, script);
        sandbox = std::make_shared<AdSandbox>(engine,
                                              SandboxOptions{"Test Net", timing, 1, s, takesTaps});
    }
    ~Rig() {
        // The objects go while the sandbox is still there, and only then is the rig's hold on it
        // released.
        engine.destroyAllObjects();
        sandbox.reset();
    }
    // Makes an ad whose callbacks write to the log in the order they are called. They hold the log
    // by reference, so a test declares its log before the ad.
    std::shared_ptr<SandboxAd> ad(AdKind kind, std::vector<std::string>& log) {
        auto a = std::make_shared<SandboxAd>(sandbox, kind, "unit", 3);
        a->callbacks.loaded = [&log] { log.push_back("loaded"); };
        a->callbacks.failed = [&log](int code) { log.push_back("failed " + std::to_string(code)); };
        a->callbacks.opened = [&log] { log.push_back("opened"); };
        a->callbacks.rewarded = [&log] { log.push_back("rewarded"); };
        a->callbacks.closed = [&log](bool done) {
            log.push_back(done ? "closed done" : "closed early");
        };
        return a;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame();
    }
};

TEST(AdSandbox, SteppedAnswersAreWorkedOutOnTheSdkThreadAndRunOnTheMainThreadInAKnownFrame) {
    Rig rig(SandboxTiming::Stepped, "latency=0.5");
    const auto main = std::this_thread::get_id();
    std::thread::id worker;
    rig.sandbox->runLater(0, [&](AdSandbox&) { worker = std::this_thread::get_id(); });
    std::vector<std::string> log;
    auto ad = rig.ad(AdKind::Interstitial, log);
    std::thread::id handler;
    // Replaces the callback set by the rig with one that also notes the thread and the frame.
    ad->callbacks.loaded = [&] {
        handler = std::this_thread::get_id();
        log.push_back("loaded at " + std::to_string(rig.engine.time().frameCount()));
    };
    ad->load();
    rig.frames(20);
    EXPECT_NE(worker, main);
    // An id that was not filled in would differ from the main thread's as well, so this check
    // shows that the task really ran.
    EXPECT_NE(worker, std::thread::id{});
    EXPECT_EQ(handler, main);
    // 0.5 s at 30 frames a second: the 15th frame reaches it; the same frame every run.
    EXPECT_THAT(log, ElementsAre("loaded at 15"));
    EXPECT_TRUE(ad->isLoaded());
}

TEST(AdSandbox, RealtimeAnswersComeAfterTheirLatencyInRealTime) {
    Rig rig(SandboxTiming::Realtime, "latency=0.05");
    std::vector<std::string> log;
    auto ad = rig.ad(AdKind::Banner, log);
    const auto start = std::chrono::steady_clock::now();
    ad->load();
    // Frames have to keep running for the answer to be delivered. The limit of 5 seconds makes a
    // lost answer fail the test instead of hanging it.
    while (log.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        rig.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_THAT(log, ElementsAre("loaded"));
    // Only the lower bound is checked, since a busy machine may deliver the answer later than its
    // 50 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(AdSandbox, NoFillErrorsAndStaleAnswersFollowTheScript) {
    Rig rig(SandboxTiming::Inline, "banner.fill=0 interstitial.error=2 rewarded.latency=1");
    std::vector<std::string> log;
    auto banner = rig.ad(AdKind::Banner, log);
    auto inter = rig.ad(AdKind::Interstitial, log);
    auto rewarded = rig.ad(AdKind::Rewarded, log);
    banner->load();
    inter->load();
    rewarded->load();
    rig.frames(10);
    rewarded->load();  // the first answer still on its way is dropped
    // At 30 frames a second the first answer was due around frame 30 and the second around frame
    // 40. Both fall within the 50 frames run, so a single "loaded" shows that the first was
    // dropped.
    rig.frames(40);
    EXPECT_THAT(log, ElementsAre("failed 3", "failed 2", "loaded"));
}

TEST(AdSandbox, AnAdDestroyedOrDroppedBeforeItsAnswerHearsNothing) {
    Rig rig(SandboxTiming::Stepped, "latency=0.2");
    std::vector<std::string> log;
    auto destroyed = rig.ad(AdKind::Interstitial, log);
    auto dropped = rig.ad(AdKind::Interstitial, log);
    destroyed->load();
    dropped->load();
    destroyed->destroy();
    // This was the only owner, so the ad goes while its answer is on the way. Nothing heard
    // afterwards shows that a pending answer does not keep the ad's callbacks going.
    dropped.reset();
    rig.frames(20);
    EXPECT_TRUE(log.empty());
    // The destroyed ad is still held here, and it has to answer these calls as one that is not
    // loaded.
    EXPECT_FALSE(destroyed->isLoaded());
    EXPECT_FALSE(destroyed->show());
}

TEST(AdSandbox, ARewardedVideoEarnsItsRewardOnlyWhenItsCountdownEnds) {
    struct Case {
        const char* script;
        std::vector<std::string> expected;
    };
    // In the first case the reward comes at 1 s and the close at 2 s. In the second the close at 1
    // s cuts off a countdown of 3 s, so the reward is missed.
    const Case cases[] = {
        {"latency=0 countdown=1 close=2", {"loaded", "opened", "rewarded", "closed done"}},
        {"latency=0 countdown=3 close=1", {"loaded", "opened", "closed early"}},
    };
    for (const Case& c : cases) {
        Rig rig(SandboxTiming::Inline, c.script);
        std::vector<std::string> log;
        auto ad = rig.ad(AdKind::Rewarded, log);
        ad->load();
        rig.frames(2);
        ASSERT_TRUE(ad->show()) << c.script;
        EXPECT_FALSE(ad->show()) << "a shown ad is no longer loaded";
        // 120 frames are 4 seconds, longer than either script needs to finish.
        rig.frames(120);
        EXPECT_EQ(log, c.expected) << c.script;
        EXPECT_FALSE(rig.sandbox->overlay().fullScreen()) << c.script;
    }
}

TEST(AdSandbox, TheCloseButtonClosesTheFullScreenAdAndItsOwnerLivesUntilTheCloseIsTold) {
    Rig rig(SandboxTiming::Inline, "latency=0 close=-1 countdown=0");
    std::vector<std::string> log;
    auto ad = rig.ad(AdKind::Interstitial, log);
    auto owner = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owner;
    ad->load();
    rig.frames(2);
    // Moving the owner leaves the ad with the only reference, so the weak pointer tells when the
    // ad lets go of it.
    ASSERT_TRUE(ad->show(std::move(owner)));
    rig.frames(100);
    EXPECT_THAT(log, ElementsAre("loaded", "opened"));  // only a tap closes it
    rig.sandbox->overlay().tapClose();
    // The tap alone does not release the owner; the close is told in a later frame, and until then
    // the owner has to stay alive.
    EXPECT_FALSE(watch.expired());
    rig.frames(2);
    EXPECT_THAT(log, ElementsAre("loaded", "opened", "closed done"));
    EXPECT_TRUE(watch.expired());
}

// Where it is asked to, a full-screen ad takes the pointer while it is up,
// wherever it lies; banners never do.
TEST(AdSandbox, AFullScreenAdCoversThePointerOnlyWhenItTakesTaps) {
    // The same steps run with and without taking taps, so the only difference expected is what the
    // full-screen ad answers.
    for (bool takesTaps : {false, true}) {
        SCOPED_TRACE(takesTaps);
        Rig rig(SandboxTiming::Inline, "latency=0 close=-1 countdown=0", takesTaps);
        std::vector<std::string> log;
        auto banner = rig.ad(AdKind::Banner, log);
        banner->load();
        banner->show();
        rig.frames(2);
        ASSERT_EQ(rig.sandbox->overlay().bannersShown(), 1);
        // The overlay is seen through its pointer interface and answers afresh on each call, so
        // one reference serves before, during and after the ad.
        const PointerCover& cover = rig.sandbox->overlay();
        EXPECT_FALSE(cover.coversPointer({10, 10})) << "a banner leaves taps to the app";
        auto ad = rig.ad(AdKind::Interstitial, log);
        ad->load();
        rig.frames(2);
        ASSERT_TRUE(ad->show(std::make_shared<int>(0)));
        EXPECT_EQ(cover.coversPointer({10, 10}), takesTaps);
        EXPECT_EQ(cover.coversPointer({500, 900}), takesTaps);
        rig.sandbox->overlay().tapClose();
        rig.frames(2);
        EXPECT_FALSE(cover.coversPointer({10, 10}));
    }
}

}  // namespace
}  // namespace bc
