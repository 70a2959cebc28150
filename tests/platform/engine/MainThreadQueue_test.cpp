/*
 * Checks that work handed to the engine's queue runs inside runFrame on the thread that calls it,
 * in posting order for each poster. Work posted during a drain waits for the next frame. The last
 * test covers callbacks that outlive their target, through weak handles and through listeners
 * bound to a component.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/Engine.h"

namespace bc {
namespace {

TEST(MainThreadQueue, FunctionsPostedFromOtherThreadsRunOnTheMainThreadInOrder) {
    Engine engine;
    const auto mainId = std::this_thread::get_id();
    // Needs no lock: seen and allOnMain are touched only by posted functions, which run in
    // runFrame on this thread, and by the test itself.
    std::vector<int> seen;
    bool allOnMain = true;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                engine.mainThread().post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                    // Packs thread and index into one number: thread 2, item 203 gives 1203, and
                    // 1203 / 500 gives back 2.
                    seen.push_back(t * kEach + i);
                });
            }
        });
    }
    while (seen.size() < kThreads * kEach) engine.runFrame();
    for (auto& p : posters) p.join();
    engine.runFrame();
    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(seen.size(), std::size_t(kThreads * kEach));
    // Each thread's functions keep their posting order.
    for (int t = 0; t < kThreads; ++t) {
        int last = -1;
        for (int v : seen) {
            if (v / kEach != t) continue;
            EXPECT_GT(v, last);
            last = v;
        }
    }
}

TEST(MainThreadQueue, AFunctionPostedWhileDrainingRunsOnTheNextFrame) {
    Engine engine;
    int ran = 0;
    engine.mainThread().post([&] {
        ++ran;
        engine.mainThread().post([&] { ++ran; });
    });
    engine.runFrame();
    EXPECT_EQ(ran, 1);
    engine.runFrame();
    EXPECT_EQ(ran, 2);
}

TEST(Handles, CallbacksWhoseTargetIsGoneAreDropped) {
    struct Listener : Component {
        int heard = 0;
    };
    Engine engine;
    auto& l = engine.createObject("l").addComponent<Listener>();
    auto weak = l.handle<Listener>();
    // Binding the listener to its component lets the event drop it once that component is gone, so
    // the captured reference is not used after that.
    engine.sceneLoaded().add(l.handle<Listener>().lock(), [&l](const std::string&) { ++l.heard; });
    engine.registerScene("s", [](Engine&) {});
    // A delayed action holding a handle, run from the main-thread queue later.
    engine.destroy(l.gameObject());
    engine.runFrame();
    EXPECT_TRUE(weak.expired());
    bool ran = false;
    engine.mainThread().post([weak, &ran] {
        if (auto target = weak.lock()) ran = true;
    });
    engine.loadSceneNow("s");
    engine.runFrame();
    EXPECT_FALSE(ran);
    // The dead listener has been removed from the event, not merely skipped.
    EXPECT_EQ(engine.sceneLoaded().size(), 0u);
}

}  // namespace
}  // namespace bc
