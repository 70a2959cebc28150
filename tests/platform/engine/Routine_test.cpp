/*
 * Checks when routines, written as coroutines, resume: after scaled or real seconds, on the next
 * frame, at the end of a frame, when another routine ends or when a job is done. Runner writes
 * each step down with the current frame number, so the expected lists state exact frames at 30
 * frames a second. The remaining tests cover what stops a routine and what its waiters then do.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/Engine.h"

namespace bc {
namespace {

using Calls = std::vector<std::string>;

// A component whose routines note what happened and when (frame number).
struct Runner : Component {
    // Entries have the form "what@frame". A routine started before the first runFrame notes frame
    // 0.
    Calls notes;
    void note(const std::string& what) {
        notes.push_back(what + "@" + std::to_string(engine().time().frameCount()));
    }
    Routine waitThenNote(double seconds, std::string what) {
        co_await waitSeconds(seconds);
        note(what);
    }
    Routine frames() {
        note("begin");
        co_await nextFrame();
        note("next");
        co_await endOfFrame();
        note("end of frame");
        co_await nextFrame();
        note("after");
    }
    Routine child(std::string name) {
        note(name + " in");
        co_await waitSeconds(0.1);
        note(name + " out");
    }
    // Awaits the child directly, without startRoutine, so the child runs as part of this routine
    // and "parent out" follows in the frame where it ends.
    Routine parent() {
        note("parent in");
        co_await child("child");
        note("parent out");
    }
    Routine forever() {
        for (;;) {
            note("tick");
            co_await nextFrame();
        }
    }
};

// notes must be set before a frame runs, since lateUpdate writes through the pointer without a
// check.
struct EndOfFrameSpy : Component {
    Calls* notes = nullptr;
    void lateUpdate() override { notes->push_back("lateUpdate"); }
};

TEST(Routine, WaitsScaledSecondsFromTheFrameItStarted) {
    Engine engine;  // 30 frames a second
    auto& r = engine.createObject("r").addComponent<Runner>();
    engine.runFrame();  // frame 1, time 1/30
    // The wait counts from the current time, 1/30 s, so it is due at 31/30 s, which is frame 31.
    r.startRoutine(r.waitThenNote(1.0, "one second"));
    for (int i = 0; i < 40; ++i) engine.runFrame();
    EXPECT_EQ(r.notes, (Calls{"one second@31"}));
}

TEST(Routine, TimeScaleZeroHoldsScaledWaitsButNotRealtimeOnes) {
    Engine engine;
    auto& r = engine.createObject("r").addComponent<Runner>();
    engine.time().setTimeScale(0);
    r.startRoutine(r.waitThenNote(0.5, "scaled"));
    // The runner is passed as a parameter and not captured. A coroutine keeps its parameters in
    // its own frame, while captures belong to the lambda object, a temporary that is gone before
    // the routine resumes.
    r.startRoutine([](Runner& self) -> Routine {
        co_await waitSecondsRealtime(0.5);
        self.note("realtime");
    }(r));
    for (int i = 0; i < 60; ++i) engine.runFrame();
    // Half a second is 15 frames of real time. The scaled wait makes no progress during the 60
    // frames at scale 0, then needs 15 more, which gives frame 75.
    EXPECT_EQ(r.notes, (Calls{"realtime@15"}));
    engine.time().setTimeScale(1);
    for (int i = 0; i < 16; ++i) engine.runFrame();
    EXPECT_EQ(r.notes.back(), "scaled@75");
}

TEST(Routine, NextFrameAndEndOfFrame) {
    Engine engine;
    auto& r = engine.createObject("r").addComponent<Runner>();
    Calls order;
    auto& spy = engine.createObject("spy").addComponent<EndOfFrameSpy>();
    spy.notes = &order;
    engine.addHook(FramePhase::Render, [&] { order.push_back("render"); });
    engine.runFrame();
    r.startRoutine(r.frames());  // between frames 1 and 2
    engine.runFrame();
    engine.runFrame();
    engine.runFrame();
    // The routine runs up to its first wait inside startRoutine, so "begin" still carries frame 1.
    // The end-of-frame wait resumes within frame 2, and the nextFrame after it leads to frame 3.
    EXPECT_EQ(r.notes, (Calls{"begin@1", "next@2", "end of frame@2", "after@3"}));
    // The end-of-frame wait resumed after that frame's lateUpdate and render.
    EXPECT_EQ(order[0], "lateUpdate");
    EXPECT_EQ(order[1], "render");
}

TEST(Routine, AwaitingAnotherRoutineResumesWhenItEnds) {
    Engine engine;
    auto& r = engine.createObject("r").addComponent<Runner>();
    r.startRoutine(r.parent());
    for (int i = 0; i < 10; ++i) engine.runFrame();
    EXPECT_EQ(r.notes, (Calls{"parent in@0", "child in@0", "child out@3", "parent out@3"}));

    r.notes.clear();
    // Started at frame 10, a wait of 0.2 s lasts 6 frames and ends at 16. The routine waiting on
    // the handle resumes in that same frame.
    RoutineHandle h = r.startRoutine(r.waitThenNote(0.2, "started"));
    r.startRoutine([](Runner& self, RoutineHandle other) -> Routine {
        co_await other;
        self.note("waited for it");
    }(r, h));
    for (int i = 0; i < 10; ++i) engine.runFrame();
    EXPECT_EQ(r.notes, (Calls{"started@16", "waited for it@16"}));
    EXPECT_FALSE(h.running());
}

TEST(Routine, WaitsUntilSomethingIsDone) {
    struct Job {
        bool done = false;
        bool isDone() const { return done; }
    };
    Engine engine;
    auto& r = engine.createObject("r").addComponent<Runner>();
    auto job = std::make_shared<Job>();
    r.startRoutine([](Runner& self, std::shared_ptr<Job> j) -> Routine {
        co_await waitDone(j);
        self.note("done");
    }(r, job));
    for (int i = 0; i < 5; ++i) engine.runFrame();
    EXPECT_TRUE(r.notes.empty());
    // Set between frames 5 and 6, so the waiting routine first sees it in frame 6.
    job->done = true;
    engine.runFrame();
    EXPECT_EQ(r.notes, (Calls{"done@6"}));
}

TEST(Routine, DestroyAndDeactivationStopRoutines) {
    Engine engine;
    auto& a = engine.createObject("a").addComponent<Runner>();
    auto& b = engine.createObject("b").addComponent<Runner>();
    a.startRoutine(a.forever());
    b.startRoutine(b.forever());
    engine.runFrame();
    b.gameObject().setActive(false);
    engine.destroy(a.gameObject());
    // Two ticks: one on starting and one in frame 1. Reading a is still fine here, because destroy
    // only takes effect in the next runFrame.
    EXPECT_EQ(a.notes.size(), 2u);
    engine.runFrame();
    EXPECT_EQ(b.notes.size(), 2u);
    b.gameObject().setActive(true);  // reactivation does not bring them back
    for (int i = 0; i < 3; ++i) engine.runFrame();
    EXPECT_EQ(b.notes.size(), 2u);
    EXPECT_EQ(engine.routines().count(), 0u) << "stopped frames are freed";
}

TEST(Routine, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    Engine engine;
    auto& r = engine.createObject("r").addComponent<Runner>();
    r.gameObject().setActive(false);
    RoutineHandle h = r.startRoutine(r.forever());
    EXPECT_FALSE(h.running());
    // Calling forever() only creates the routine; its body runs once startRoutine accepts it, so a
    // refused one leaves no "tick".
    EXPECT_TRUE(r.notes.empty());
    EXPECT_TRUE(engine.log().contains("not started"));
}

TEST(Routine, StoppingAChildLetsItsParentGoOn) {
    Engine engine;
    auto& r = engine.createObject("r").addComponent<Runner>();
    RoutineHandle child = r.startRoutine(r.forever());
    r.startRoutine([](Runner& self, RoutineHandle c) -> Routine {
        co_await c;
        self.note("parent goes on");
    }(r, child));
    engine.runFrame();
    // For a waiting routine, being stopped counts as ending, so the parent resumes in the next
    // frame instead of waiting for a loop that never finishes.
    child.stop();
    engine.runFrame();
    EXPECT_EQ(r.notes.back(), "parent goes on@2");
}

}  // namespace
}  // namespace bc
