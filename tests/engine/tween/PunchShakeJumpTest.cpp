/*
 * Covers the transform tweens that don't simply run from one value to another: punches, shakes,
 * jumps and paths. Each test steps the engine in frames of 1/60 s and samples the transform after
 * each step, keeping extremes such as the highest point or the largest offset. Those extremes show
 * that the motion happened and stayed in bounds, and a last comparison shows where it came to
 * rest. Several loops run until the handle goes inactive, so they depend on the tween ending by
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

TEST(Punch, SwingsPastTheStartAndEndsAtRest) {
    struct Case {
        Vector3 punch;
        float duration;
        int vibrato;
        float elasticity;
        bool swingsBack;
    };
    const Case cases[] = {
        {{0.2f, 0.2f, 0}, 0.5f, 3, 1, true},
        {{0.1f, 0.1f, 0.1f}, 0.1f, 10, 1, false},  // a single swing out and back
        {{0.15f, 0.15f, 0}, 0.3f, 10, 0, false},   // no elasticity: never past the start
        {{0.1f, 0.1f, 0}, 1.0f, 1, 1, false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh engine, so no object or tween carries over from the case before.
        engine::testing::Harness h;
        Transform* tr = GameObject::Create("box")->transform();
        Tween t = TransformTweens::PunchScale(tr, c.punch, c.duration, c.vibrato, c.elasticity);
        float maxX = 1, minX = 1;
        while (t.IsActive()) {
            h.Step();
            maxX = std::max(maxX, tr->localScale().x);
            minX = std::min(minX, tr->localScale().x);
        }
        // Compared exactly, not within a tolerance: a punch must leave no remainder in the scale,
        // or repeated punches would slowly change an object's size.
        EXPECT_EQ(tr->localScale(), Vector3(1, 1, 1)) << c.vibrato;
        // The peak must pass half the punch but not exceed it: for a punch of 0.2 the largest
        // scale lies above 1.1 and at most at 1.2.
        EXPECT_GT(maxX, 1 + c.punch.x * 0.5f) << c.vibrato;
        EXPECT_LE(maxX, 1 + c.punch.x + 1e-5f) << c.vibrato;
        // With elasticity and enough vibrato the scale dips below 0.99 on the way back. The other
        // cases may not go below the start at all.
        if (c.swingsBack) EXPECT_LT(minX, 1 - 0.01f) << c.vibrato;
        else EXPECT_GE(minX, 1 - 1e-5f) << c.vibrato;
    }
}

TEST(Punch, AnEndlessPulseWithDelayAndInElasticKeepsReturningToRest) {
    engine::testing::Harness h;
    Transform* tr = GameObject::Create("button")->transform();
    int steps = 0;
    Tween t = TransformTweens::PunchScale(tr, {0.1f, 0.1f, 0.1f}, 1, 1, 1)
                  .SetEase(Ease::InElastic)
                  .SetDelay(0.1f)
                  .SetLoops(-1, LoopType::Restart)
                  .OnStepComplete([&] { ++steps; });
    // 6 frames of delay and 3 times 60 of motion make 186, so the third step ends exactly on the
    // last frame. The delay is spent once, not before each loop.
    h.Step(6 + 60 * 3);  // the delay, then three steps
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(tr->localScale().x, 1, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    // The tween was given no id here; it is found through the transform it animates.
    Tweens::Kill(tr);
    EXPECT_FALSE(t.IsActive());
}

TEST(Shake, StaysWithinItsStrengthAndEndsAtRest) {
    for (bool fade : {true, false}) {
        engine::testing::Harness h;
        Transform* tr = GameObject::Create("model")->transform();
        tr->SetLocalPosition({5, 5, 5});
        // The strength is given per axis. The zero for z means that axis must not move at all.
        Tween t = TransformTweens::ShakePosition(tr, 0.5f, Vector3{1, 2, 0}, 10, 90, fade);
        float moved = 0;
        while (t.IsActive()) {
            h.Step();
            Vector3 d = tr->localPosition() - Vector3{5, 5, 5};
            EXPECT_LE(std::fabs(d.x), 1 + 1e-4f);
            EXPECT_LE(std::fabs(d.y), 2 + 1e-4f);
            EXPECT_FLOAT_EQ(d.z, 0);
            moved = std::max(moved, d.magnitude());
        }
        // Without this a shake that never moved would pass all the bounds above.
        EXPECT_GT(moved, 0.3f);
        // The start must be restored exactly with and without fading, though without it the swings
        // don't shrink towards the end.
        EXPECT_EQ(tr->localPosition(), Vector3(5, 5, 5));
    }
}

TEST(Shake, RotationShakeReturnsToTheStartOrientation) {
    engine::testing::Harness h;
    Transform* tr = GameObject::Create("machine")->transform();
    tr->SetLocalEulerAngles({10, 20, 30});
    Quaternion start = tr->localRotation();
    Tween t = TransformTweens::ShakeRotation(tr, 0.3f, 15, 10, 90, true);
    // The shake lasts 18 frames, so frame 10 is in its middle and 20 more carry it past its end.
    h.Step(10);
    EXPECT_GT(Quaternion::Angle(tr->localRotation(), start), 0.1f);
    h.Step(20);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(Quaternion::Angle(tr->localRotation(), start), 0, 0.05f);
}

TEST(Jump, HopsAndLandsOnTheEnd) {
    engine::testing::Harness h;
    Transform* tr = GameObject::Create("machine")->transform();
    // 0.75 s are 45 frames, so the middle of the hop falls between frames 22 and 23. The highest
    // sample may therefore lie slightly below 0.1, which the tolerance below allows for.
    Tween t = TransformTweens::LocalJump(tr, {1, 0, 0}, 0.1f, 1, 0.75f).SetEase(Ease::Linear);
    float top = 0;
    while (t.IsActive()) {
        h.Step();
        top = std::max(top, tr->localPosition().y);
    }
    EXPECT_NEAR(top, 0.1f, 0.005f);
    EXPECT_EQ(tr->localPosition(), Vector3(1, 0, 0));
}

}  // namespace

namespace {

TEST(Path, MovesThroughItsWaypointsAtAnEvenSpeed) {
    engine::testing::Harness h;
    Transform* tr = GameObject::Create("icon")->transform();
    // The path starts at the transform's own position, here the origin, so two waypoints give two
    // legs of length 1. At an even speed 15 of 60 frames cover a quarter of the total 2, that is
    // 0.5.
    const Vector3 straight[] = {{1, 0, 0}, {1, 1, 0}};
    Tween t = TransformTweens::Path(tr, straight, 1, PathType::Linear).SetEase(Ease::Linear);
    h.Step(15);  // a quarter of the way: half of the first leg
    EXPECT_NEAR(tr->position().x, 0.5f, 1e-3f);
    h.Step(30);  // three quarters: half of the second leg
    EXPECT_NEAR(tr->position().x, 1, 1e-3f);
    EXPECT_NEAR(tr->position().y, 0.5f, 1e-3f);
    h.Step(15);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tr->position(), Vector3(1, 1, 0));

    // A curve through a raised midpoint passes through it and lands on the end.
    tr->SetPosition({0, 0, 0});
    const Vector3 arc[] = {{1, 2, 0}, {2, 0, 0}};
    // No path type is passed, so this takes the default, which is the curved one. 0.6 s are the 36
    // frames stepped below.
    TransformTweens::Path(tr, arc, 0.6f).SetEase(Ease::Linear);
    float top = 0;
    for (int k = 0; k < 36; ++k) {
        h.Step();
        top = std::max(top, tr->position().y);
    }
    EXPECT_NEAR(top, 2, 0.05f);
    EXPECT_EQ(tr->position(), Vector3(2, 0, 0));
    // No waypoints: it stays where it is.
    TransformTweens::Path(tr, {}, 0.1f);
    h.Step(6);
    EXPECT_EQ(tr->position(), Vector3(2, 0, 0));
}

}  // namespace
