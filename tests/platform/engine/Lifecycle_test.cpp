/*
 * Fixes the order in which the engine calls components over their life: waking, enabling,
 * starting, the per-frame calls, disabling and destruction. Probes append "object.call" to a
 * shared list, and the tests compare that list with the exact expected sequence after loading
 * scenes, running frames or changing objects. Many tests clear the list first, so that only the
 * calls caused by the next step are compared. The rest covers lookup by name, tag and type, and
 * how scene load requests are handled.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/common/Probe.h"

namespace bc {
namespace {

using test::CallLog;
using test::makeCallLog;
using test::Probe;
using Calls = std::vector<std::string>;

// Marks its own object to outlive scene loads. The base awake runs first, so the call is still
// recorded.
class Survivor : public Probe {
  public:
    using Probe::Probe;
    void awake() override {
        Probe::awake();
        engine().dontDestroyOnLoad(gameObject());
    }
};

TEST(Lifecycle, SceneLoadWakesEveryObjectBeforeListenersAndStartsOnTheNextFrame) {
    Engine engine;
    CallLog calls = makeCallLog();
    engine.registerScene("first", [&](Engine& e) {
        e.createObject("keeper").addComponent<Survivor>(calls);
        e.createObject("a").addComponent<Probe>(calls);
    });
    engine.registerScene("second", [&](Engine& e) {
        e.createObject("b").addComponent<Probe>(calls);
        e.createObject("c").addComponent<Probe>(calls);
    });
    engine.sceneLoaded().add([&](const std::string& name) { calls->push_back("loaded " + name); });

    ASSERT_TRUE(engine.loadSceneNow("first"));
    engine.runFrame();
    // Each object gets awake and onEnable together before the next one wakes. The listener runs
    // inside loadSceneNow, while the starts come from the frame that follows.
    EXPECT_EQ(*calls, (Calls{"keeper.awake", "keeper.onEnable", "a.awake", "a.onEnable",
                             "loaded first", "keeper.start", "a.start"}));

    calls->clear();
    engine.loadScene("second");
    EXPECT_EQ(engine.activeSceneName(), "first") << "a load waits for the end of the frame";
    EXPECT_TRUE(calls->empty());
    engine.runFrame();
    // The swap comes at the end of this frame, so a is torn down before b and c wake, and their
    // starts are left for the next frame. The keeper has no entry, as it is neither destroyed nor
    // woken again.
    EXPECT_EQ(*calls, (Calls{"a.onDisable", "a.onDestroy", "b.awake", "b.onEnable", "c.awake",
                             "c.onEnable", "loaded second"}));
    EXPECT_EQ(engine.activeSceneName(), "second");
    ASSERT_NE(engine.find("keeper"), nullptr);
    EXPECT_EQ(engine.find("a"), nullptr);

    calls->clear();
    engine.runFrame();
    EXPECT_EQ(*calls, (Calls{"b.start", "c.start"}));
}

TEST(Lifecycle, FrameCallsRunInFrameOrder) {
    Engine engine;  // 1/30 s frames: the first frame owes one 0.02 s fixed step
    CallLog calls = makeCallLog();
    // The second argument makes the probe record its per-frame calls too; without it only awake,
    // enable, start, disable and destroy calls appear in these lists.
    engine.createObject("p").addComponent<Probe>(calls, true);
    engine.createObject("q").addComponent<Probe>(calls, true);
    // Drops the awake and onEnable entries, which were recorded as soon as the components were
    // added.
    calls->clear();
    engine.runFrame();
    EXPECT_EQ(*calls,
              (Calls{"p.start", "q.start", "p.update", "q.update", "p.lateUpdate", "q.lateUpdate"}))
        << "fixed steps come before pending starts, so a new component's first fixed step is the "
           "next frame's";
    calls->clear();
    engine.runFrame();
    // Frame 2 ends at 2/30 s: the fixed steps at 0.04 and 0.06 are owed.
    EXPECT_EQ(*calls, (Calls{"p.fixedUpdate", "q.fixedUpdate", "p.fixedUpdate", "q.fixedUpdate",
                             "p.update", "q.update", "p.lateUpdate", "q.lateUpdate"}));
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    Engine engine;
    auto& counter = engine.createObject("c").addComponent<Counter>();
    engine.runFrame();  // starts it
    // Counting begins after frame 1. Frames 2 to 31 take scaled time from 1/30 s to 31/30 s, so
    // the steps due go from 1 to 51, which leaves exactly 50.
    counter.steps = 0;
    for (int i = 0; i < 30; ++i) engine.runFrame();  // one second
    EXPECT_EQ(counter.steps, 50);
    engine.time().setTimeScale(0);
    for (int i = 0; i < 30; ++i) engine.runFrame();
    EXPECT_EQ(counter.steps, 50) << "time scale 0 freezes the fixed steps";
    // Unscaled time covers all 1 + 30 + 30 = 61 frames. Scaled time stops after the first 31, when
    // the scale becomes 0.
    EXPECT_NEAR(engine.time().unscaledTime(), 61.0f / 30, 1e-4f);
    EXPECT_NEAR(engine.time().time(), 31.0f / 30, 1e-4f);
}

TEST(Lifecycle, RuntimeObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Engine engine;
    CallLog calls = makeCallLog();
    // Creates an object in the middle of an update. The done flag limits this to one object, since
    // update runs again on the next frame.
    struct Spawner : Component {
        CallLog calls;
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            engine().createObject("late").addComponent<Probe>(calls, true);
            calls->push_back("spawned");
        }
    };
    engine.createObject("spawner").addComponent<Spawner>().calls = calls;
    engine.runFrame();
    // The new object wakes inside addComponent, before "spawned" is noted. It gets no lateUpdate
    // in this frame because it has not started yet.
    EXPECT_EQ(*calls, (Calls{"late.awake", "late.onEnable", "spawned"}));
    calls->clear();
    engine.runFrame();
    EXPECT_EQ(*calls, (Calls{"late.start", "late.update", "late.lateUpdate"}))
        << "not started during the fixed steps, so no fixedUpdate before start";
}

TEST(Lifecycle, DeactivationDisablesChildrenAndReactivationEnablesWithoutAnotherAwake) {
    Engine engine;
    CallLog calls = makeCallLog();
    auto& parent = engine.createObject("parent");
    parent.addComponent<Probe>(calls);
    auto& child = engine.createObject("child", &parent);
    child.addComponent<Probe>(calls);
    // Lets both probes start, so the clear removes those entries and the list below shows that
    // reactivation brings neither a second awake nor a second start.
    engine.runFrame();
    calls->clear();

    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched; it is inactive only through its parent, which is why it
    // comes back when the parent does.
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    EXPECT_EQ(*calls,
              (Calls{"parent.onDisable", "child.onDisable", "parent.onEnable", "child.onEnable"}));
}

TEST(Lifecycle, InactiveObjectSleepsUntilFirstActivated) {
    Engine engine;
    CallLog calls = makeCallLog();
    engine.registerScene("s", [&](Engine& e) {
        auto& panel = e.createObject("panel");
        panel.addComponent<Probe>(calls);
        // Waking waits until the builder has returned, so an object switched off here gets no
        // calls at all, not even awake.
        panel.setActive(false);
    });
    engine.loadSceneNow("s");
    engine.runFrame();
    EXPECT_TRUE(calls->empty());
    engine.find("panel");  // inactive objects are not found
    EXPECT_EQ(engine.find("panel"), nullptr);
    // Unlike find, allObjects also lists inactive objects, which makes it the way to reach the
    // panel here.
    auto objects = engine.allObjects();
    ASSERT_EQ(objects.size(), 1u);
    objects[0]->setActive(true);
    engine.runFrame();
    EXPECT_EQ(*calls, (Calls{"panel.awake", "panel.onEnable", "panel.start"}));
}

TEST(Lifecycle, DisabledComponentWakesButDoesNotStartUntilEnabled) {
    Engine engine;
    CallLog calls = makeCallLog();
    Probe* probe = nullptr;
    engine.registerScene("s", [&](Engine& e) {
        probe = &e.createObject("p").addComponent<Probe>(calls);
        // Disabling the component inside the builder holds back onEnable and start but not awake.
        // That differs from an inactive object, where awake waits as well.
        probe->setEnabled(false);
    });
    engine.loadSceneNow("s");
    engine.runFrame();
    EXPECT_EQ(*calls, (Calls{"p.awake"}));
    probe->setEnabled(true);
    engine.runFrame();
    EXPECT_EQ(*calls, (Calls{"p.awake", "p.onEnable", "p.start"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    Engine engine;
    CallLog calls = makeCallLog();
    struct Destroyer : Component {
        GameObject* target = nullptr;
        CallLog calls;
        void update() override {
            // The target is set only after the first frame, so this component does nothing until
            // then. Clearing it below keeps the request to a single one.
            if (!target) return;
            engine().destroy(*target);
            calls->push_back(std::string("asked, still found: ") +
                             (engine().find("victim") ? "yes" : "no"));
            target = nullptr;
        }
    };
    auto& victim = engine.createObject("victim");
    victim.addComponent<Probe>(calls, true);
    engine.createObject("kid", &victim).addComponent<Probe>(calls);
    // The handle can be asked whether the object still exists. The reference can't be used for
    // that once the object is destroyed.
    auto handle = victim.handle();
    // Created after victim, so its update runs after victim.update, as the expected order shows.
    auto& d = engine.createObject("d").addComponent<Destroyer>();
    d.calls = calls;
    engine.runFrame();
    calls->clear();
    // The kid made no per-frame entries because it was not asked to record them. At the end of the
    // frame both objects are disabled, parent first, and only then is either of them destroyed.
    d.target = &victim;
    engine.runFrame();
    // Still there for the rest of the frame, but no longer found.
    EXPECT_EQ(*calls, (Calls{"victim.fixedUpdate", "victim.fixedUpdate", "victim.update",
                             "asked, still found: no", "victim.lateUpdate", "victim.onDisable",
                             "kid.onDisable", "victim.onDestroy", "kid.onDestroy"}));
    EXPECT_TRUE(handle.expired());
    EXPECT_EQ(engine.allObjects().size(), 1u);
}

// Keeps one live copy across scene loads. The first to wake claims the static pointer, and a later
// copy asks for its own destruction in awake. The dontDestroyOnLoad call that follows does not
// cancel that request.
struct Single : Probe {
    using Probe::Probe;
    static inline Single* instance = nullptr;
    void awake() override {
        Probe::awake();
        if (!instance) {
            instance = this;
        } else if (instance != this) {
            engine().destroy(gameObject());
        }
        engine().dontDestroyOnLoad(gameObject());
    }
    void onDestroy() override {
        Probe::onDestroy();
        // Only the owner clears the pointer. Otherwise the end of a rejected copy would erase the
        // record of the surviving one.
        if (instance == this) instance = nullptr;
    }
};

TEST(Lifecycle, SecondCopyThatDestroysItselfOnWakeNeverStarts) {
    // The static pointer lives longer than any one engine, so it is reset before a new one is
    // used.
    Single::instance = nullptr;
    Engine engine;
    CallLog calls = makeCallLog();
    engine.registerScene("s",
                         [&](Engine& e) { e.createObject("single").addComponent<Single>(calls); });
    engine.loadSceneNow("s");
    engine.runFrame();
    engine.loadScene("s");
    engine.runFrame();
    engine.runFrame();
    // The second awake belongs to the copy built by the reload. It still gets onEnable after
    // asking to be destroyed, then is disabled and destroyed without a start, while the first copy
    // sees no further calls.
    EXPECT_EQ(*calls, (Calls{"single.awake", "single.onEnable", "single.start", "single.awake",
                             "single.onEnable", "single.onDisable", "single.onDestroy"}));
    EXPECT_EQ(engine.findObjectsOfType<Single>().size(), 1u);
}

TEST(Lifecycle, UnknownSceneLogsAndChangesNothing) {
    Engine engine;
    engine.registerScene("home", [](Engine& e) { e.createObject("x"); });
    engine.loadSceneNow("home");
    // The request is not refused with an exception. An error naming the scene is logged, and the
    // active scene keeps its objects.
    engine.loadScene("nowhere");
    engine.runFrame();
    EXPECT_EQ(engine.activeSceneName(), "home");
    EXPECT_NE(engine.find("x"), nullptr);
    EXPECT_TRUE(engine.log().contains("nowhere"));
    EXPECT_EQ(engine.log().lines().back().level, LogLevel::Error);
}

TEST(Lifecycle, LastLoadRequestOfAFrameWins) {
    Engine engine;
    engine.registerScene("a", [](Engine&) {});
    engine.registerScene("b", [](Engine&) {});
    engine.loadScene("a");
    // Replaces the pending request for "a" instead of queueing behind it.
    engine.loadScene("b");
    engine.runFrame();
    EXPECT_EQ(engine.activeSceneName(), "b");
}

TEST(Lifecycle, FindByTagGivesActiveObjectsInCreationOrder) {
    Engine engine;
    for (const char* name : {"one", "two", "three", "four"}) {
        engine.createObject(name).setTag("Dancer");
    }
    engine.createObject("other").setTag("Frame");
    // Tag lookup skips inactive objects, so "three" drops out while the others keep their creation
    // order.
    engine.find("three")->setActive(false);
    std::vector<std::string> names;
    for (GameObject* o : engine.findGameObjectsWithTag("Dancer")) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "four"}));
    EXPECT_EQ(engine.findWithTag("Frame")->name(), "other");
    EXPECT_EQ(engine.findWithTag("None"), nullptr);
}

TEST(Lifecycle, ComponentsFoundByTypeOnObjectAndChildren) {
    struct A : Component {};
    struct B : Component {};
    Engine engine;
    auto& root = engine.createObject("root");
    root.addComponent<A>();
    auto& kid = engine.createObject("kid", &root);
    auto& b = kid.addComponent<B>();
    EXPECT_EQ(root.getComponent<B>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<B>(), &b);
    // An inactive child is passed over by the plain search, and passing true includes it.
    // getComponent looks at the object itself and no deeper.
    kid.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<B>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<B>(true), &b);
    EXPECT_EQ(root.transform().childCount(), 1u);
    EXPECT_EQ(&root.transform().child(0), &kid.transform());
    EXPECT_EQ(root.transform().find("kid"), &kid.transform());
}

}  // namespace
}  // namespace bc

namespace bc {
namespace {

TEST(Lifecycle, DestroyAllObjectsTakesSurvivorsTooAtOnce) {
    Engine engine;
    test::CallLog calls = test::makeCallLog();
    engine.registerScene(
        "s", [&](Engine& e) { e.createObject("keeper").addComponent<Survivor>(calls); });
    engine.loadSceneNow("s");
    engine.runFrame();
    calls->clear();
    // Works at once, without waiting for the end of a frame, and ignores the mark that lets the
    // keeper outlive scene loads.
    engine.destroyAllObjects();
    EXPECT_EQ(*calls, (std::vector<std::string>{"keeper.onDisable", "keeper.onDestroy"}));
    EXPECT_TRUE(engine.allObjects().empty());
}

}  // namespace
}  // namespace bc
