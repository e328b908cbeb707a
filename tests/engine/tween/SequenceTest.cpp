/*
 * Tests how a sequence lays tweens, pauses and callbacks on one time line and plays them as a
 * unit. The tests build the line first, then step frames of 1/60 s and read the animated values
 * and the callback log at the part boundaries. Building has to be finished before the first step:
 * a sequence that has started takes no more parts, and a tween that has started cannot become one.
 * The rest covers what parts and sequence owe each other when looping, completing, being killed,
 * losing a target or nesting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Two floats let parts overlap without writing the same value. The ease is linear, so a value
// directly shows how much of a part has played: 3 of 6 frames give 0.5.
struct Values {
    float a = 0, b = 0;
    std::vector<std::string> log;
    Tween A(float end, float d) {
        return Tweens::To([this] { return a; }, [this](float v) { a = v; }, end, d).SetEase(Ease::Linear);
    }
    Tween B(float end, float d) {
        return Tweens::To([this] { return b; }, [this](float v) { b = v; }, end, d).SetEase(Ease::Linear);
    }
};

TEST(Sequence, PartsPlayOnTheirTimeLineToTheFrame) {
    engine::testing::Harness h;
    Values v;
    Sequence s = Tweens::CreateSequence();
    s.Append(v.A(1, 0.1f))                                          // 0.00 - 0.10
        .Join(v.B(1, 0.2f))                                         // 0.00 - 0.20
        .AppendInterval(0.1f)                                       // 0.20 - 0.30
        .AppendCallback([&] { v.log.push_back("after interval"); })  // 0.30
        .Append(v.A(0, 0.1f))                                       // 0.30 - 0.40
        .InsertCallback(0.05f, [&] { v.log.push_back("inserted"); })
        .OnComplete([&] { v.log.push_back("done"); });
    // The inserted callback lies inside the line and the other one takes no time, so neither adds
    // to the length.
    EXPECT_NEAR(s.Duration(), 0.4f, 1e-5f);
    h.Step(3);
    EXPECT_EQ(v.log, std::vector<std::string>{"inserted"});
    h.Step(3);  // 0.1
    EXPECT_FLOAT_EQ(v.a, 1);
    EXPECT_NEAR(v.b, 0.5f, 1e-4f);
    h.Step(6);  // 0.2
    EXPECT_FLOAT_EQ(v.b, 1);
    // 17 frames are about 0.283 s, just short of the callback at 0.30.
    h.Step(5);
    EXPECT_EQ(v.log.size(), 1u);
    h.Step(1);  // 0.3
    EXPECT_EQ(v.log.back(), "after interval");
    EXPECT_FLOAT_EQ(v.a, 1);  // the second move of A reads its start only now
    // 21 frames are 0.35 s, halfway through the move from 1 back to 0.
    h.Step(3);
    EXPECT_NEAR(v.a, 0.5f, 1e-4f);
    h.Step(2);
    EXPECT_TRUE(s.IsActive());
    h.Step(1);  // 0.4
    EXPECT_FLOAT_EQ(v.a, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(v.log.back(), "done");
}

TEST(Sequence, PrependAndInsertPlaceParts) {
    engine::testing::Harness h;
    Values v;
    Sequence s = Tweens::CreateSequence();
    // Prepending shifts A to 0.10 - 0.20. The insertion then puts the second B at 0.05 - 0.15,
    // inside that length, so the total stays 0.2. It overlaps the first B but ends later, which is
    // why b finishes at 2.
    s.Append(v.A(1, 0.1f)).Prepend(v.B(1, 0.1f)).Insert(0.05f, v.B(2, 0.1f));
    EXPECT_NEAR(s.Duration(), 0.2f, 1e-5f);
    h.Step(6);
    EXPECT_NEAR(v.a, 0, 1e-5f);  // A now starts after the prepended part
    h.Step(6);
    EXPECT_FLOAT_EQ(v.a, 1);
    EXPECT_FLOAT_EQ(v.b, 2);
}

TEST(Sequence, LoopsRestartTheirPartsAndCountSteps) {
    engine::testing::Harness h;
    Values v;
    int steps = 0, calls = 0;
    Sequence s = Tweens::CreateSequence();
    // The callback sits at the very end of the step, where a loop restarts. It must still run once
    // in each of the three steps.
    s.Append(v.A(1, 0.1f)).AppendCallback([&] { ++calls; }).SetLoops(3).OnStepComplete([&] { ++steps; });
    h.Step(7);  // a little into the second step: the part started again from its start value
    EXPECT_NEAR(v.a, 1 / 6.0f, 1e-3f);
    h.Step(11);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(v.a, 1);
}

TEST(Sequence, YoyoPlaysBackwards) {
    engine::testing::Harness h;
    Values v;
    Sequence s = Tweens::CreateSequence();
    // One pass is 12 frames. On the way back the parts run in reverse order as well as in reverse
    // direction, so A holds its end value until B has returned to 0.
    s.Append(v.A(1, 0.1f)).Append(v.B(1, 0.1f)).SetLoops(2, LoopType::Yoyo);
    h.Step(12);
    EXPECT_FLOAT_EQ(v.a, 1);
    EXPECT_FLOAT_EQ(v.b, 1);
    h.Step(6);  // B goes back first
    EXPECT_FLOAT_EQ(v.b, 0);
    EXPECT_FLOAT_EQ(v.a, 1);
    h.Step(6);
    EXPECT_FLOAT_EQ(v.a, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, KillingTheSequenceKillsItsPartsAndCompleteRunsThemAll) {
    engine::testing::Harness h;
    Values v;
    Tween part = v.A(1, 0.5f);
    Sequence s = Tweens::CreateSequence();
    int calls = 0;
    s.Append(part).AppendCallback([&] { ++calls; }).Append(v.B(3, 0.5f));
    EXPECT_TRUE(part.IsActive());
    h.Step(3);
    Sequence copy = s;
    // A copied handle refers to the same sequence, so completing the copy also ends s. Completion
    // takes the parts and callbacks not yet reached to their end, here the callback and B.
    copy.Complete();
    EXPECT_FLOAT_EQ(v.a, 1);
    EXPECT_FLOAT_EQ(v.b, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(part.IsActive());
    EXPECT_FALSE(s.IsActive());

    Sequence s2 = Tweens::CreateSequence();
    // This move starts from the 1 left by the first sequence. It is killed after 3 of its 30
    // frames, so it stays well below 5.
    Tween p2 = v.A(5, 0.5f);
    s2.Append(p2);
    h.Step(3);
    s2.Kill();
    EXPECT_FALSE(p2.IsActive());
    h.Step(30);
    EXPECT_LT(v.a, 5);
}

TEST(Sequence, AStartedTweenCannotJoinAndAStartedSequenceTakesNoMore) {
    engine::testing::Harness h;
    Values v;
    Tween running = v.A(1, 1);
    h.Step(2);
    Sequence s = Tweens::CreateSequence();
    // The running tween is refused because it has already advanced. It isn't harmed by that: it
    // stays independent and reaches its end.
    s.AppendInterval(1).Append(running);
    EXPECT_TRUE(h.LogContains("cannot be added"));
    h.Step(2);
    // The sequence has started by now, so this new tween is refused too and plays by itself.
    s.Append(v.B(1, 0.1f));
    EXPECT_TRUE(h.LogContains("cannot be changed"));
    h.Step(60);
    EXPECT_FLOAT_EQ(v.a, 1);
    EXPECT_FLOAT_EQ(v.b, 1);  // it played on its own
}

TEST(Sequence, ADestroyedTargetSkipsItsPartAndTheRestGoesOn) {
    engine::testing::Harness h;
    Values v;
    GameObject* go = GameObject::Create("gone");
    Sequence s = Tweens::CreateSequence();
    s.Append(TransformTweens::Scale(go->transform(), 2.0f, 0.1f)).Append(v.A(1, 0.1f));
    // Two frames in, the first part loses its target. The sequence is 12 frames long, so the 12
    // that follow take it past its end with the second part played.
    h.Step(2);
    Object::Destroy(go);
    h.Step(12);
    EXPECT_FLOAT_EQ(v.a, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, KillingATargetStopsItsPartsInsideSequences) {
    engine::testing::Harness h;
    Values v;
    Transform* frame = GameObject::Create("frame")->transform();
    Sequence s = Tweens::CreateSequence();
    s.Append(TransformTweens::Scale(frame, 1.1f, 0.1f)).Join(v.A(1, 0.2f));
    h.Step(3);
    EXPECT_TRUE(Tweens::IsTweening(frame));
    // The count is the one matching part. The sequence itself has no such target and plays on with
    // A.
    EXPECT_EQ(Tweens::Kill(frame), 1);
    EXPECT_FALSE(Tweens::IsTweening(frame));
    TransformTweens::Scale(frame, 0.0f, 0.1f);
    h.Step(12);
    EXPECT_EQ(frame->localScale(), Vector3(0, 0, 0));  // the sequence no longer fights it
    EXPECT_FLOAT_EQ(v.a, 1);
}

TEST(Sequence, ASequenceNestsInsideASequenceAndRestartsWithIt) {
    engine::testing::Harness h;
    Values v;
    Sequence inner = Tweens::CreateSequence();
    inner.Append(v.A(1, 0.1f)).Append(v.A(0, 0.1f));
    Sequence outer = Tweens::CreateSequence();
    int steps = 0;
    outer.Append(inner).Append(v.B(1, 0.1f)).SetLoops(2).OnStepComplete([&] { ++steps; });
    // The inner sequence lasts 0.2 s and B 0.1 s, so one step is 0.3 s. The duration counts both
    // loops.
    EXPECT_NEAR(outer.Duration(), 0.6f, 1e-5f);
    h.Step(6);
    EXPECT_FLOAT_EQ(v.a, 1);
    // After 17 of the step's 18 frames the inner sequence is done and B is 5/6 of the way.
    h.Step(11);
    EXPECT_FLOAT_EQ(v.a, 0);
    EXPECT_NEAR(v.b, 5 / 6.0f, 1e-3f);
    h.Step(1);  // the end of the first step is the start of the second: B is back at its start
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(v.b, 0);
    h.Step(6);  // the second step plays the inner sequence again
    EXPECT_FLOAT_EQ(v.a, 1);
    EXPECT_FLOAT_EQ(v.b, 0);
    h.Step(12);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(outer.IsActive());
    // A finished part isn't released while its outer sequence may replay it, but it must go
    // inactive when that sequence ends.
    EXPECT_FALSE(inner.IsActive());
}

TEST(Sequence, EmptySequenceCompletesAtOnce) {
    engine::testing::Harness h;
    bool done = false;
    Sequence s = Tweens::CreateSequence();
    s.OnComplete([&] { done = true; });
    // Even with nothing to play, completion comes with the first frame and not inside
    // CreateSequence, so there is time to attach the callback.
    h.Step();
    EXPECT_TRUE(done);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
