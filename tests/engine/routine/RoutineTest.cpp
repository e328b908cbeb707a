/*
 * Pins down on which frame a routine resumes after the various waits, and what becomes of it when
 * it is stopped or its object is deactivated or destroyed. Routines write to a log that stamps the
 * entries with the frame number, and a test compares the whole log once the harness has stepped
 * far enough. The harness runs 60 frames a second from frame 0, so a wait in seconds turns into an
 * exact frame. A routine runs up to its first wait inside StartCoroutine, before any step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Wait.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

struct Steps : Component {
    std::vector<std::string> log;
    // The frame number goes into the text, as in "half@30", so one comparison checks both order
    // and timing.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

// Counts live instances, so a test can see what a routine frame captured is freed.
struct Tracked {
    static inline int live = 0;
    Tracked() { ++live; }
    // Copies have to count too: the destructor runs for them as well, and a routine's frame holds
    // its own copy of a parameter.
    Tracked(const Tracked&) { ++live; }
    ~Tracked() { --live; }
};

}  // namespace

TEST(Routine, WaitsResumeOnTheFrameTheirTimeIsReached) {
    engine::testing::Harness h;  // 60 frames a second
    auto* s = GameObject::Create("S")->AddComponent<Steps>();
    auto run = [](Steps* self) -> Routine {
        self->Mark("begin");
        // 0.5 s is 30 frames. The next wait counts from there, 30 + 60 = 90, and NextFrame adds
        // one more, 91.
        co_await Wait(0.5);
        self->Mark("half");
        co_await Wait(1.0);
        self->Mark("one-and-a-half");
        co_await NextFrame();
        self->Mark("next");
    };
    s->StartCoroutine(run(s));
    h.RunSeconds(2.0);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin@0", "half@30", "one-and-a-half@90", "next@91"}));
}

TEST(Routine, ScaledWaitsFollowTimeScaleAndRealtimeWaitsDoNot) {
    engine::testing::Harness h;
    auto* s = GameObject::Create("S")->AddComponent<Steps>();
    // The lambda is a temporary that is gone after this statement while the routine lives on. A
    // coroutine frame keeps copies of parameters but not of a lambda's captures, so state goes in
    // as arguments.
    s->StartCoroutine([](Steps* self) -> Routine {
        co_await Wait(1.0);
        self->Mark("scaled");
    }(s));
    s->StartCoroutine([](Steps* self) -> Routine {
        co_await WaitRealtime(1.0);
        self->Mark("real");
    }(s));
    // Set after both waits have begun, so a running wait has to follow the change: one scaled
    // second at half speed takes 120 frames, the real one 60. The run must last beyond frame 120.
    Time::SetTimeScale(0.5f);
    h.RunSeconds(2.5);
    EXPECT_EQ(s->log, (std::vector<std::string>{"real@60", "scaled@120"}));
}

TEST(Routine, NestedRoutinesRunInsideTheirParent) {
    engine::testing::Harness h;
    auto* s = GameObject::Create("S")->AddComponent<Steps>();
    struct Local {
        static Routine Child(Steps* self) {
            self->Mark("child-in");
            co_await Wait(0.25);
            self->Mark("child-out");
        }
        static Routine Parent(Steps* self) {
            self->Mark("parent-in");
            // The child starts within the same frame, and its end resumes the parent without
            // losing one: 0.25 s is 15 frames, and both marks carry 15.
            co_await Child(self);
            self->Mark("parent-out");
        }
    };
    s->StartCoroutine(Local::Parent(s));
    h.RunSeconds(1.0);
    EXPECT_EQ(s->log, (std::vector<std::string>{"parent-in@0", "child-in@0", "child-out@15", "parent-out@15"}));
}

TEST(Routine, WaitUntilAndEndOfFrame) {
    engine::testing::Harness h;
    auto* s = GameObject::Create("S")->AddComponent<Steps>();
    bool flag = false;
    // The flag goes in by address, so the routine sees the later change; it must outlive the wait.
    s->StartCoroutine([](Steps* self, bool* f) -> Routine {
        co_await WaitUntil([f] { return *f; });
        self->Mark("flag");
        co_await EndOfFrame();
        self->Mark("eof");
    }(s, &flag));
    h.Step(3);
    // Three frames have passed, so the condition is first found true on frame 4, and the
    // end-of-frame wait finishes within that same frame.
    flag = true;
    h.Step(1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"flag@4", "eof@4"}));
}

TEST(Routine, AnEndOfFrameWaitBeforeTheFirstFrameResumesAtTheEndOfFrameOne) {
    engine::testing::Harness h;
    ASSERT_EQ(Time::frameCount(), 0u);
    auto* s = GameObject::Create("S")->AddComponent<Steps>();
    s->StartCoroutine([](Steps* self) -> Routine {
        co_await EndOfFrame();
        self->Mark("eof");
        // Awaited at the end of frame 1, this must last until the end of frame 2 and not resume at
        // once.
        co_await EndOfFrame();
        self->Mark("eof");
    }(s));
    h.Step(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"eof@1", "eof@2"}));
}

TEST(Routine, StoppingOneOrAllAndAwaitingAHandle) {
    engine::testing::Harness h;
    auto* s = GameObject::Create("S")->AddComponent<Steps>();
    // The name is taken by value so that the endless routine's frame owns its text.
    auto forever = [](Steps* self, std::string name) -> Routine {
        for (;;) {
            co_await Wait(0.1);
            self->Mark(name);
        }
    };
    RoutineHandle a = s->StartCoroutine(forever(s, "a"));
    RoutineHandle b = s->StartCoroutine(forever(s, "b"));
    RoutineHandle waiter = s->StartCoroutine([](Steps* self, RoutineHandle target) -> Routine {
        co_await WaitFor(target);
        self->Mark("a-ended");
    }(s, a));
    EXPECT_TRUE(a.IsRunning());
    // Stopped before any step, so "a" never gets to its first mark at 0.1 s, frame 6. The handle
    // reports the stop at once; the waiter notices on frame 1.
    s->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    h.Step(2);
    EXPECT_FALSE(waiter.IsRunning());
    s->StopAllCoroutines();
    EXPECT_FALSE(b.IsRunning());
    // Thirty frames, enough for five marks from "b" had it survived.
    h.RunSeconds(0.5);
    EXPECT_EQ(s->log, (std::vector<std::string>{"a-ended@1"}));
}

TEST(Routine, DestroyingTheOwnerFreesTheFrameAndWhatItCaptured) {
    engine::testing::Harness h;
    // The counter is static and shared by the whole process, so it starts from zero here.
    Tracked::live = 0;
    GameObject* go = GameObject::Create("S");
    auto* s = go->AddComponent<Steps>();
    s->StartCoroutine([](Tracked t) -> Routine {
        Tracked local;
        co_await Wait(10.0);
        (void)t;
    }(Tracked{}));
    h.Step();
    // One is the frame's copy of the parameter, the other the local variable; the temporary passed
    // in is already gone.
    EXPECT_EQ(Tracked::live, 2);
    Object::Destroy(go);
    h.Step();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(RoutineRunner::Count(), 0u);
}

TEST(Routine, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("S");
    auto* s = go->AddComponent<Steps>();
    s->StartCoroutine([](Steps* self) -> Routine {
        co_await NextFrame();
        self->gameObject()->SetActive(false);
        self->Mark("after");  // still runs: the frame is freed once it suspends
        co_await NextFrame();
        self->Mark("never");
    }(s));
    // Steps past frame 2, where "never" would show up if the routine were still resumed.
    h.Step(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"after@1"}));
    EXPECT_EQ(RoutineRunner::Count(), 0u);
}

TEST(Routine, AnInactiveObjectCannotStartRoutines) {
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("S");
    auto* s = go->AddComponent<Steps>();
    go->SetActive(false);
    RoutineHandle r = s->StartCoroutine([]() -> Routine { co_await NextFrame(); }());
    EXPECT_FALSE(r.IsRunning());
}

TEST(Routine, WaitingForAHandleLeavesItsSharedStateIntact) {
    // A handle-like operation holding shared state, as load handles do.
    struct Op {
        // Copies of an Op share this flag, so a wait that holds a copy would still see it turn
        // true.
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        bool isDone() const { return *done; }
    };
    engine::testing::Harness h;
    auto* s = GameObject::Create("S")->AddComponent<Steps>();
    Op op;
    s->StartCoroutine([](Steps* self, Op* o) -> Routine {
        co_await WaitFor(*o);
        self->Mark("done");
    }(s, &op));
    h.Step(2);
    *op.done = true;
    h.Step();
    EXPECT_EQ(s->log, (std::vector<std::string>{"done@3"}));
    // With the routine finished, op has to be the sole holder again: a higher count would mean a
    // copy is still held.
    EXPECT_EQ(op.done.use_count(), 1) << "nothing released the shared state twice";
}
