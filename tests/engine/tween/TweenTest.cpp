/*
 * Tests the life of a single tween: start, delay, loops, callbacks, completion and the ways it can
 * be stopped. Each test starts a harness, creates tweens on local values, steps frames of 1/60 s
 * and compares the values with fractions worked out by hand. Handles are kept to ask whether a
 * tween still lives, and must stay harmless after it has ended. Later tests cover lifetimes tied
 * to game objects and to the engine, the plain float target and the transform shortcuts for
 * moving, scaling and rotating.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// A float to animate and a record of the callbacks it saw.
struct Probe {
    float value = 0;
    std::vector<std::string> events;
    // No ease is set here, so a tween plays with the default curve. Tests that expect plain
    // fractions add a linear ease.
    Tween To(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    void Record(Tween& t) {
        t.OnStart([this] { events.push_back("start"); })
            .OnStepComplete([this] { events.push_back("step"); })
            .OnComplete([this] { events.push_back("complete"); })
            .OnKill([this] { events.push_back("kill"); });
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

TEST(Tween, ReachesItsEndOnTheFrameItsDurationRunsOut) {
    engine::testing::Harness h;
    Probe p;
    Tween t = p.To(10, 0.1f).SetEase(Ease::Linear);
    // 0.1 s are six frames. After five the tween has covered 5/6 of its way and must still be
    // alive.
    h.Step(5);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(p.value, 10 * 5 / 6.0f, 1e-3f);
    h.Step(1);
    EXPECT_FLOAT_EQ(p.value, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, UsesTheDefaultEaseWhenNoneIsNamed) {
    engine::testing::Harness h;
    Probe p;
    // The handle is dropped at once. The tween plays on, because a handle doesn't own it.
    p.To(1, 1.0f);
    h.Step(30);  // half way
    EXPECT_NEAR(p.value, EaseCurve::Evaluate(kDefaultEase, 0.5f), 1e-4f);
}

TEST(Tween, WaitsForItsDelayAndCarriesTheRestOfTheFrame) {
    engine::testing::Harness h;
    Probe p;
    p.value = 2;
    // The delay takes 15 frames and the move 30. At frame 30 the move is half done, so the value
    // is halfway between 2 and 4.
    Tween t = p.To(4, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    h.Step(15);
    EXPECT_FLOAT_EQ(p.value, 2);
    h.Step(15);  // 0.25 s into the move
    EXPECT_NEAR(p.value, 3, 1e-3f);
    h.Step(15);
    EXPECT_FLOAT_EQ(p.value, 4);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, CallbacksRunInOrderAndStepsAreCounted) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float end;
        int steps;
    };
    // Each pass takes six frames, so frames is six times loops. A yoyo with an even count ends at
    // the start and with an odd one at the far end. Incremental adds the distance on each pass:
    // three passes from 0 to 1 end at 3.
    const Case cases[] = {
        {1, LoopType::Restart, 6, 1, 1},
        {3, LoopType::Restart, 18, 1, 3},
        {2, LoopType::Yoyo, 12, 0, 2},   // there and back
        {3, LoopType::Yoyo, 18, 1, 3},
        {3, LoopType::Incremental, 18, 3, 3},
    };
    for (const auto& c : cases) {
        engine::testing::Harness h;
        Probe p;
        Tween t = p.To(1, 0.1f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        p.Record(t);
        // One frame before the end the last pass is unfinished, so one step fewer has been
        // counted.
        h.Step(c.frames - 1);
        EXPECT_TRUE(t.IsActive()) << c.loops;
        EXPECT_EQ(p.Count("step"), c.steps - 1) << c.loops;
        h.Step(1);
        EXPECT_FALSE(t.IsActive()) << c.loops;
        EXPECT_NEAR(p.value, c.end, 1e-4f) << c.loops;
        EXPECT_EQ(p.Count("step"), c.steps);
        // Stops the test here if callbacks are missing, since the checks below index from the back
        // of the list.
        ASSERT_GE(p.events.size(), 3u);
        EXPECT_EQ(p.events.front(), "start");
        EXPECT_EQ(p.events[p.events.size() - 2], "complete");
        // The kill callback also runs when a tween ends by itself, and comes last.
        EXPECT_EQ(p.events.back(), "kill");
    }
}

TEST(Tween, YoyoComesBackThroughTheSameValues) {
    engine::testing::Harness h;
    Probe p;
    p.To(1, 0.5f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    h.Step(15);
    float there = p.value;
    // Frame 45 is 15 frames into the way back, where progress is 0.5 again and InQuad gives 0.25
    // as on the way out. Easing the return afresh from 1 down to 0 would give 0.75 instead.
    h.Step(30);  // 0.25 s into the way back: the mirror point
    EXPECT_NEAR(p.value, there, 1e-4f);
}

TEST(Tween, EndlessLoopsKeepGoingWithoutDrift) {
    engine::testing::Harness h;
    Probe p;
    Tween t = p.To(1, 0.1f).SetEase(Ease::Linear).SetLoops(-1);
    int steps = 0;
    t.OnStepComplete([&] { ++steps; });
    h.Step(600);  // ten seconds
    EXPECT_TRUE(t.IsActive());
    // 600 frames of six per pass are exactly 100 steps. Any time lost or gained at a loop's end
    // would add up and show here or in the value read three frames later.
    EXPECT_EQ(steps, 100);
    h.Step(3);
    EXPECT_NEAR(p.value, 0.5f, 1e-3f);
}

TEST(Tween, ZeroOrNegativeDurationCompletesAtOnceWithCallbacksInOrder) {
    // A duration that is not a number is treated like zero: the first frame brings the end value
    // and the full run of callbacks.
    for (float d : {0.0f, -1.0f, NAN}) {
        engine::testing::Harness h;
        Probe p;
        Tween t = p.To(5, d);
        t.OnUpdate([&] { p.events.push_back("update"); });
        p.Record(t);
        h.Step();
        EXPECT_FLOAT_EQ(p.value, 5);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(p.events, (std::vector<std::string>{"start", "update", "step", "complete", "kill"})) << d;
    }
}

TEST(Tween, RelativeAndFromStartWhereTheValueIs) {
    engine::testing::Harness h;
    Probe rel, from;
    rel.value = 3;
    // Relative makes the end an offset from the start: 3 + 2 = 5.
    rel.To(2, 0.1f).SetRelative();
    from.value = 7;
    // From swaps the ends: the value starts at the given 1 and returns to the 7 it held.
    from.To(1, 0.1f).From();
    EXPECT_FLOAT_EQ(from.value, 1);  // jumps to the from-value at once
    h.Step(6);
    EXPECT_FLOAT_EQ(rel.value, 5);
    EXPECT_FLOAT_EQ(from.value, 7);
}

TEST(Tween, EveryValueKindTweensRelativeAndFrom) {
    engine::testing::Harness h;
    Vector2 v2{1, 1};
    Color c{1, 0, 0, 1};
    Color faded{0.2f, 0.4f, 0.6f, 1};
    Quaternion q = Quaternion::Euler(0, 30, 0);
    Vector3 v3{1, 2, 3};
    // The offset is added per component: (1, 1) + (2, -1) = (3, 0).
    Tweens::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{2, -1}, 0.1f).SetRelative();
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color{0, 0, 1, 0}, 0.1f);
    // Just the alpha is animated; red, green and blue must come through unchanged.
    Tweens::ToAlpha([&] { return faded; }, [&](Color x) { faded = x; }, 0, 0.1f).From();
    EXPECT_FLOAT_EQ(faded.a, 0);  // from transparent to where it was
    // For rotations relative means combined with the start: 30 and 60 degrees about y make 90.
    Tweens::To([&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::Euler(0, 60, 0), 0.1f).SetRelative();
    // Axis 2 is z, so x and y keep their values.
    Tweens::ToAxis([&] { return v3; }, [&](Vector3 x) { v3 = x; }, 2, 10, 0.1f);
    h.Step(6);
    EXPECT_EQ(v2, Vector2(3, 0));
    EXPECT_EQ(c, Color(0, 0, 1, 0));
    EXPECT_EQ(faded, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 90, 0)), 0, 0.05f);
    EXPECT_EQ(v3, Vector3(1, 2, 10));
}

TEST(Tween, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    engine::testing::Harness h;
    Probe a, b;
    Tween ta = a.To(10, 1).SetEase(Ease::Linear);
    Tween tb = b.To(10, 1).SetEase(Ease::Linear);
    a.Record(ta);
    b.Record(tb);
    h.Step(30);
    // A plain kill leaves the value at its current half and reports nothing but the kill. With
    // true the tween first jumps to its end and reports the step and the completion too.
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a.value, 5, 1e-3f);
    EXPECT_FLOAT_EQ(b.value, 10);
    EXPECT_EQ(a.events, (std::vector<std::string>{"start", "kill"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    h.Step(30);
    EXPECT_NEAR(a.value, 5, 1e-3f);
    // A dead handle does nothing, however it is used.
    ta.Kill(true);
    ta.Complete();
    ta.Pause();
    ta.SetEase(Ease::InBack).SetLoops(3).OnComplete([&] { a.events.push_back("late"); });
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(a.Count("late"), 0);
    // A handle that never had a tween behaves like a dead one.
    Tween never;
    never.Kill();
    EXPECT_FALSE(never.IsPlaying());
}

TEST(Tween, KillByTargetAndKillAll) {
    engine::testing::Harness h;
    int keyA = 0, keyB = 0;
    Probe p1, p2, p3;
    p1.To(1, 1).SetId(&keyA);
    p2.To(1, 1).SetId(&keyA).SetDelay(0.5f);
    Tween t3 = p3.To(1, 1).SetId(&keyB);
    EXPECT_TRUE(Tweens::IsTweening(&keyA));
    // The result counts the tweens ended by this call. A second call for the same key finds none,
    // and a null key matches none, not even tweens without an id.
    EXPECT_EQ(Tweens::Kill(&keyA, true), 2);
    EXPECT_FLOAT_EQ(p1.value, 1);
    EXPECT_FLOAT_EQ(p2.value, 1);  // completing skips the delay
    EXPECT_FALSE(Tweens::IsTweening(&keyA));
    EXPECT_TRUE(t3.IsActive());
    EXPECT_EQ(Tweens::Kill(&keyA), 0);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    p1.To(0, 1);
    // Two are left: the new one on p1, which has no id, and t3.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_FALSE(t3.IsActive());
}

TEST(Tween, KillDuringItsOwnCallbacksIsSafe) {
    engine::testing::Harness h;
    Probe p;
    Tween t;
    // The callback captures t by reference, so the handle must be assigned before the tween runs.
    t = p.To(1, 0.1f).SetLoops(5);
    // The kill arrives while the tween is being advanced, on the first of five passes. It must end
    // there, and the kill callback must run once although completion is asked for from inside a
    // step.
    t.OnStepComplete([&] { t.Kill(true); });
    int kills = 0;
    t.OnKill([&] { ++kills; });
    h.Step(10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kills, 1);
}

// Starts a tween from its first Update, as game components do.
struct Starter : Component {
    float value = 0;
    bool started = false;
    void Update() override {
        if (started) return;
        started = true;
        // Naming the component as the target ties the tween to it, since the accessors write into
        // its memory.
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1, 0.1f).SetEase(Ease::Linear).SetTarget(this);
    }
};

TEST(Tween, ATweenStartedInUpdateAdvancesInTheSameFrame) {
    engine::testing::Harness h;
    auto* s = GameObject::Create("starter")->AddComponent<Starter>();
    h.Step(1);
    // One frame gives 1/6 already, so tweens are advanced after the components' Update calls
    // within a frame.
    EXPECT_NEAR(s->value, 1 / 6.0f, 1e-4f);
    h.Step(5);
    EXPECT_FLOAT_EQ(s->value, 1);
}

TEST(Tween, TweensStartedInACallbackWaitForTheNextFrame) {
    engine::testing::Harness h;
    Probe a, b;
    a.To(1, 0.1f).SetEase(Ease::Linear).OnComplete([&] { b.To(1, 0.1f).SetEase(Ease::Linear); });
    // The first tween ends on frame six and creates the second during that same pass over the
    // tweens. The new one isn't advanced until the next frame, so it needs the full six that
    // follow.
    h.Step(6);
    EXPECT_FLOAT_EQ(a.value, 1);
    EXPECT_FLOAT_EQ(b.value, 0);
    h.Step(6);
    EXPECT_FLOAT_EQ(b.value, 1);
}

TEST(Tween, PauseHoldsAndPlayResumes) {
    engine::testing::Harness h;
    Probe p;
    Tween t = p.To(1, 0.2f).SetEase(Ease::Linear);
    h.Step(6);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Time spent paused doesn't count: 6 of 12 frames were played before, and the remaining 6
    // finish the move.
    h.Step(30);
    EXPECT_NEAR(p.value, 0.5f, 1e-3f);
    t.Play();
    h.Step(6);
    EXPECT_FLOAT_EQ(p.value, 1);
}

TEST(Tween, UnscaledTweensIgnoreTheTimeScale) {
    engine::testing::Harness h;
    Probe scaled, unscaled;
    scaled.To(1, 0.1f);
    unscaled.To(1, 0.1f).SetUpdate(true);
    // The scale is changed after both tweens exist, so the scaled one must follow the clock as it
    // runs and not as it was at creation.
    Time::SetTimeScale(0);
    h.Step(6);
    EXPECT_FLOAT_EQ(scaled.value, 0);
    EXPECT_FLOAT_EQ(unscaled.value, 1);
}

TEST(Tween, ATweenWhoseTargetIsDestroyedStopsWithoutCallbacks) {
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("box");
    Transform* tr = go->transform();
    bool called = false;
    Tween t = TransformTweens::LocalMove(tr, {10, 0, 0}, 1).OnKill([&] { called = true; }).OnComplete([&] {
        called = true;
    });
    h.Step(10);
    Object::Destroy(go);
    // Losing the target differs from a kill: the tween ends silently, because its callbacks may
    // rely on the object that has gone.
    h.Step(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
    EXPECT_FALSE(Tweens::IsTweening(tr));
    // Tweening a missing target gives a dead handle.
    EXPECT_FALSE(TransformTweens::Scale(nullptr, 2.0f, 1).IsActive());
}

TEST(Tween, NotANumberKeepsTheValue) {
    engine::testing::Harness h;
    Probe p;
    p.value = 4;
    // An end that is not a number would make each interpolated value one too. The target keeps its
    // 4 and the log tells about it.
    p.To(NAN, 0.1f);
    h.Step(10);
    EXPECT_FLOAT_EQ(p.value, 4);
    EXPECT_TRUE(h.LogContains("not a number"));
}

TEST(Tween, EveryTweenIsForgottenWhenTheEngineStops) {
    // The handle and the float are declared outside the block so that they outlive the engine that
    // ran the tween.
    Tween t;
    float v = 0;
    {
        engine::testing::Harness h;
        t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 10);
    }
    EXPECT_FALSE(t.IsActive());
    engine::testing::Harness h2;
    // A second engine starts without tweens. If the old one had survived, these frames would move
    // v.
    h2.Step(10);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// A tween on a plain float must play exactly like the same tween through accessors.
TEST(Tween, APlainFloatTargetPlaysLikeAccessors) {
    // The setup is a plain function applied to both tweens, so they cannot differ in anything but
    // their target.
    struct Case {
        const char* name;
        void (*setup)(Tween&);
    };
    const Case cases[] = {
        {"ease", [](Tween& t) { t.SetEase(Ease::OutBack); }},
        {"yoyo", [](Tween& t) { t.SetEase(Ease::InOutSine).SetLoops(3, LoopType::Yoyo); }},
        {"incremental", [](Tween& t) { t.SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental); }},
        {"delay+relative", [](Tween& t) { t.SetEase(Ease::InElastic).SetDelay(0.1f).SetRelative(); }},
        {"from", [](Tween& t) { t.SetEase(Ease::OutBounce).From(); }},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h;
        Probe p;
        p.value = 1;
        float plain = 1;
        Tween a = p.To(5, 0.3f);
        Tween b = Tweens::To(&plain, 5, 0.3f);
        c.setup(a);
        c.setup(b);
        // The longest case is the yoyo with 3 times 0.3 s, or 54 frames, so 70 frames see every
        // case end. Comparing on each frame also catches a difference in timing that the end
        // values would hide.
        for (int f = 0; f < 70; ++f) {
            h.Step(1);
            ASSERT_FLOAT_EQ(plain, p.value) << c.name << " frame " << f;
            ASSERT_EQ(a.IsActive(), b.IsActive()) << c.name << " frame " << f;
        }
        EXPECT_FALSE(b.IsActive()) << c.name;
    }
}

TEST(Tween, APlainFloatTargetStopsWithItsOwner) {
    engine::testing::Harness h;
    float plain = 0;
    GameObject* owner = GameObject::Create("owner");
    // A bare pointer says nothing about how long the float lives. The target supplies that: when
    // the owner is destroyed, writing stops.
    Tween t = Tweens::To(&plain, 1, 1.0f).SetTarget(owner);
    h.Step(3);
    float seen = plain;
    EXPECT_GT(seen, 0);
    Object::DestroyImmediate(owner);
    h.Step(3);
    EXPECT_FALSE(t.IsActive());
    // Compared exactly, because not a single further write may happen.
    EXPECT_EQ(plain, seen);
    Tween none = Tweens::To(static_cast<float*>(nullptr), 1, 0.1f);  // nothing to write: plays out harmlessly
    h.Step(10);
    EXPECT_FALSE(none.IsActive());
}

TEST(TransformTweens, MoveEachAxisAloneAndScale) {
    engine::testing::Harness h;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({100, 0, 0});
    GameObject* go = GameObject::Create("child", parent);
    Transform* tr = go->transform();
    tr->SetLocalPosition({1, 2, 3});
    // Two tweens run on one transform at once. Each changes a single component, so the other axes
    // of position and scale stay as they were.
    TransformTweens::LocalMoveY(tr, 5, 0.1f);
    TransformTweens::ScaleX(tr, 2, 0.1f);
    h.Step(6);
    EXPECT_EQ(tr->localPosition(), Vector3(1, 5, 3));
    EXPECT_EQ(tr->localScale(), Vector3(2, 1, 1));
    TransformTweens::Move(tr, {0, 0, 0}, 0.1f);
    h.Step(6);
    EXPECT_NEAR(tr->position().x, 0, 1e-4f);
    // Move works in world space: with the parent at x = 100, reaching world 0 takes a local x of
    // -100.
    EXPECT_NEAR(tr->localPosition().x, -100, 1e-3f);
}

TEST(TransformTweens, RotationTakesTheShortestWayUnlessAskedToSpin) {
    engine::testing::Harness h;
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->SetLocalEulerAngles({0, 350, 0});
    b->SetLocalEulerAngles({0, 0, 0});
    // From 350 to 10 degrees the short way is 20 degrees through 0, so the middle is 0. Blending
    // the raw angles would pass through 180.
    TransformTweens::LocalRotate(a, {0, 10, 0}, 1, RotateMode::Fast).SetEase(Ease::Linear);
    // 0 and 360 degrees are the same orientation, so the shortest way would not move at all. This
    // mode keeps the full turn and stands at 180 halfway.
    TransformTweens::LocalRotate(b, {0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    h.Step(30);
    EXPECT_NEAR(Quaternion::Angle(a->localRotation(), Quaternion::Euler(0, 0, 0)), 0, 0.05f);  // through 0, not 180
    EXPECT_NEAR(Quaternion::Angle(b->localRotation(), Quaternion::Euler(0, 180, 0)), 0, 0.05f);
    h.Step(30);
    EXPECT_NEAR(Quaternion::Angle(a->localRotation(), Quaternion::Euler(0, 10, 0)), 0, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(b->localRotation(), Quaternion::identity()), 0, 0.05f);
}

}  // namespace
