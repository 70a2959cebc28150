/*
 * Checks that an exception thrown by game code is logged and goes no further than the call that
 * threw it. Throwing components, routines, listeners, hooks, posted functions and a scene builder
 * are put into an engine, which is then run or told to load. Each test looks for the message in
 * the engine's log and for proof that the remaining work still happened.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Engine.h"

namespace bc {
namespace {

struct Faulty : Component {
    void update() override { throw std::runtime_error("boom"); }
};
struct Counter : Component {
    int updates = 0;
    void update() override { ++updates; }
};
struct FaultyRoutine : Component {
    bool after = false;
    Routine run() {
        co_await nextFrame();
        throw std::runtime_error("routine boom");
    }
    Routine nested() {
        co_await run();
        after = true;  // the parent goes on after its child failed
    }
};

TEST(Exceptions, AFaultyComponentIsLoggedAndTheOthersRunOn) {
    Engine engine;
    engine.createObject("bad").addComponent<Faulty>();
    auto& counter = engine.createObject("good").addComponent<Counter>();
    for (int i = 0; i < 3; ++i) engine.runFrame();
    EXPECT_EQ(counter.updates, 3);
    auto lines = engine.log().lines();
    // Three frames give three lines: the component stays in use after throwing and is reported
    // again on each update.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Exception in Faulty.update on 'bad': boom");
}

TEST(Exceptions, RoutinesListenersHooksAndPostedFunctionsAreContained) {
    Engine engine;
    auto& f = engine.createObject("f").addComponent<FaultyRoutine>();
    f.startRoutine(f.nested());
    int heard = 0;
    // The throwing listener is added ahead of the counting one, so heard reaches 1 only if the
    // event carries on past the exception.
    engine.sceneLoaded().add([](const std::string&) { throw std::runtime_error("listener boom"); });
    engine.sceneLoaded().add([&](const std::string&) { ++heard; });
    engine.registerScene("s", [](Engine&) {});
    engine.addHook(FramePhase::Render, [] { throw std::runtime_error("hook boom"); });
    engine.mainThread().post([] { throw std::runtime_error("posted boom"); });
    engine.runFrame();
    engine.runFrame();
    EXPECT_TRUE(engine.log().contains("FaultyRoutine.routine on 'f': routine boom"));
    // Must be read before the scene load, because f refers to a component that the load destroys.
    EXPECT_TRUE(f.after);
    engine.loadSceneNow("s");  // (destroys f)
    EXPECT_TRUE(engine.log().contains("listener boom"));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(engine.log().contains("hook boom"));
    EXPECT_TRUE(engine.log().contains("posted boom"));
}

TEST(Exceptions, ASceneBuilderThatThrowsStillLoadsWhatItBuilt) {
    Engine engine;
    engine.registerScene("half", [](Engine& e) {
        e.createObject("built");
        throw std::runtime_error("builder boom");
    });
    // A builder's exception does not make the load fail: the result is still true and the object
    // made before the throw is kept.
    EXPECT_TRUE(engine.loadSceneNow("half"));
    EXPECT_NE(engine.find("built"), nullptr);
    EXPECT_TRUE(engine.log().contains("builder boom"));
}

}  // namespace
}  // namespace bc
