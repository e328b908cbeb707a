/*
 * Checks spline paths and the followers that travel along them and fire triggers. The fixture
 * joins one follower to a straight path, records trigger names in the order they fire and counts
 * the notices of a reached end. Positions are fractions of the path's length from 0 to 1, while
 * speeds are in world units a second. Many tests cross the whole path in one frame, because a long
 * step must fire the same triggers as many short ones. The last tests cover bad input, curves, a
 * path removed during a step and repeated lookups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// A straight path 10 units long along +X, and a follower on its own object.
struct PathFixture : ::testing::Test {
    engine::testing::Harness h;
    SplinePath* path = nullptr;
    SplineFollower* follower = nullptr;
    std::vector<std::string> fired;
    int ends = 0;

    void SetUp() override {
        auto* p = GameObject::Create("Path");
        // Raising the path by one unit lets a test tell world positions from local ones.
        p->transform()->SetPosition({0, 1, 0});
        path = p->AddComponent<SplinePath>();
        path->SetPoints({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
        follower = GameObject::Create("Machine")->AddComponent<SplineFollower>();
        follower->SetSpline(path);
        follower->onEndReached = [this] { ++ends; };
    }
    void Add(const std::string& name, float at, SplineTrigger::Direction d = SplineTrigger::Direction::Forward,
             bool once = false) {
        // The name is copied into the callback because the parameter is gone by the time the
        // trigger fires.
        path->AddTrigger("turns", name, at, [this, name] { fired.push_back(name); }, d, once);
    }
};

}  // namespace

TEST_F(PathFixture, ArcLengthLookupIsUniformAndInWorldSpace) {
    EXPECT_NEAR(path->length(), 10.0f, 1e-3f);
    SplineSample mid = path->Evaluate(0.25f);
    EXPECT_NEAR(mid.position.x, 2.5f, 1e-3f);
    EXPECT_NEAR(mid.position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(mid.tangent.x, 1.0f, 1e-4f);
    EXPECT_NEAR(path->GetPointPosition(2).x, 10.0f, 1e-5f);
    path->transform()->SetLocalScale({2, 2, 2});  // the table follows the object's placement
    EXPECT_NEAR(path->length(), 20.0f, 1e-3f);
    // The path now runs from x = 0 to 20 at y = 1, so the nearest point is at x = 5, a quarter of
    // the way. The sideways offset in z does not count.
    EXPECT_NEAR(path->Project({5, 1, 3}), 0.25f, 1e-3f);
}

TEST_F(PathFixture, TriggersFireInOrderOnceEachEvenAcrossOneBigStep) {
    // Added out of order, so that firing has to follow position and not the order of adding.
    Add("b", 0.6f);
    Add("a", 0.3f);
    Add("end", 1.0f);
    Add("back", 0.5f, SplineTrigger::Direction::Backward);
    follower->SetFollowSpeed(6000.0f);  // the whole path within one frame
    h.Step(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "end"}));
    EXPECT_EQ(ends, 1);  // the end is reported once, not every frame spent there
    EXPECT_FLOAT_EQ(follower->percent(), 1.0f);
    EXPECT_NEAR(follower->transform()->position().x, 10.0f, 1e-3f);
}

TEST_F(PathFixture, SmallStepsFireEachTriggerOnceAtItsPlace) {
    Add("a", 0.3f);
    follower->SetFollowSpeed(1.2f);  // 0.02 units a frame
    float firedAt = -1;
    // Replaces the recording callback with one that also notes where the follower stands while the
    // trigger fires. A frame covers 0.002 of the path, so the allowed error is just over one
    // frame.
    path->triggerGroups()[0].triggers[0].callback = [&] { firedAt = follower->percent(); fired.push_back("a"); };
    // 1.2 units a second for 10 seconds is 12 units, enough to pass the end of a path of 10.
    h.RunSeconds(10.0);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_NEAR(firedAt, 0.3f, 0.0025f);
    EXPECT_EQ(ends, 1);
}

TEST_F(PathFixture, BackwardTravelFiresBackwardTriggersInReverseOrder) {
    Add("fwd", 0.5f);
    Add("b1", 0.7f, SplineTrigger::Direction::Backward);
    Add("b2", 0.2f, SplineTrigger::Direction::Backward);
    Add("both", 0.4f, SplineTrigger::Direction::Both);
    follower->SetDirection(SplineFollower::Direction::Backward);
    // Backward travel needs a start at the far end, since the follower would otherwise already be
    // at its goal.
    follower->SetPercent(1.0f);
    follower->SetFollowSpeed(3000.0f);
    h.Step(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"b1", "both", "b2"}));
    // Travelling backward, the start of the path counts as the end reached.
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(follower->percent(), 0.0f);
}

TEST_F(PathFixture, SetPercentJumpsWithoutFiringAndTravelResumesFromThere) {
    Add("a", 0.3f);
    Add("b", 0.7f);
    follower->SetFollow(false);
    // The jump passes the trigger at 0.3, which must neither fire now nor be made up for when
    // travel resumes.
    follower->SetPercent(0.5f);
    h.Step(2);
    EXPECT_TRUE(fired.empty());
    EXPECT_NEAR(follower->transform()->position().x, 5.0f, 1e-3f);
    follower->SetFollow(true);
    follower->SetFollowSpeed(6000.0f);
    h.Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
}

TEST_F(PathFixture, OnceTriggersStaySpentUntilResetRearmsThem) {
    Add("turn", 0.5f, SplineTrigger::Direction::Forward, /*once=*/true);
    follower->SetFollowSpeed(6000.0f);
    h.Step();
    // Moving back to the start begins a new pass but does not rearm the spent trigger. Only
    // ResetTriggers below does that.
    follower->SetPercent(0.0f);
    h.Step();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(ends, 2);  // each new pass reports its end
    path->ResetTriggers();
    follower->SetPercent(0.0f);
    h.Step();
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(PathFixture, DisabledTriggersGroupsAndFollowerDoNothing) {
    Add("a", 0.3f);
    Add("b", 0.6f);
    path->FindTrigger("a")->enabled = false;
    follower->SetFollowSpeed(6000.0f);
    follower->SetEnabled(false);
    h.Step();
    // A disabled follower keeps its place despite its speed, so the next step starts from 0.
    EXPECT_FLOAT_EQ(follower->percent(), 0.0f);
    follower->SetEnabled(true);
    h.Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
    // Switching off the group silences the trigger in it that is itself still enabled.
    path->Group("turns").enabled = false;
    follower->SetPercent(0);
    h.Step();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(PathFixture, ACallbackThatMovesTheFollowerEndsTheStep) {
    // As a transition hands the machine the next path from inside a trigger.
    auto* next = GameObject::Create("Next")->AddComponent<SplinePath>();
    next->SetPoints({{0, 0, 5}, {1, 0, 5}});
    path->AddTrigger("t", "switch", 0.5f, [&] { follower->SetSpline(next); fired.push_back("switch"); });
    Add("after", 0.8f);
    follower->SetFollowSpeed(6000.0f);
    // The step asks for 100 units, enough to reach the trigger at 0.8 and the end of the old path.
    // Neither may be reported once the callback has changed the spline, or the rest of the step
    // would act on a path the follower has left.
    h.Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"switch"}));
    EXPECT_EQ(follower->spline(), next);
    EXPECT_EQ(ends, 0);
}

TEST_F(PathFixture, LoopingOnAClosedPathFiresEachLap) {
    path->SetPoints({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
    path->SetClosed(true);
    Add("corner", 0.5f);
    follower->SetWrap(SplineFollower::Wrap::Loop);
    follower->SetFollowSpeed(path->length() * 2.5f * 60.0f);  // two and a half laps in one frame
    h.Step();
    // The corner is met after 0.5, 1.5 and 2.5 laps, the last being exactly where the step stops,
    // and the end is passed twice.
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(follower->percent(), 0.5f, 1e-3f);
}

TEST(SplineBadInput, ShortPathsAndOutOfRangeTriggersAreHandled) {
    engine::testing::Harness h;
    auto* path = GameObject::Create("Short")->AddComponent<SplinePath>();
    path->transform()->SetPosition({1, 2, 3});
    // A single point leaves nothing to travel along, so the length is 0 and lookups give that
    // point in world space.
    path->SetPoints({{0, 0, 0}});
    EXPECT_FALSE(path->valid());
    EXPECT_FLOAT_EQ(path->length(), 0.0f);
    EXPECT_EQ(path->Evaluate(0.5f).position, (Vector3{1, 2, 3}));
    // Several queries have met the short path by now, yet the message appears once.
    EXPECT_EQ(h.LogCount("needs at least two points"), 1u);
    auto* f = GameObject::Create("F")->AddComponent<SplineFollower>();
    f->SetSpline(path);
    f->SetFollowSpeed(5);
    int ends = 0;
    f->onEndReached = [&] { ++ends; };
    h.Step(3);
    // A follower with a speed but no usable path must not claim to have arrived.
    EXPECT_EQ(ends, 0);

    path->SetPoints({{0, 0, 0}, {1, 0, 0}});
    auto& t = path->AddTrigger("g", "late", 1.5f, nullptr);
    EXPECT_FLOAT_EQ(t.position, 1.0f);
    // NaN compares false with both limits, so an ordinary range check lets it through. It ends up
    // at 0, while 1.5 above is pulled back to 1.
    auto& n = path->AddTrigger("g", "nan", std::nanf(""), nullptr);
    EXPECT_FLOAT_EQ(n.position, 0.0f);
    EXPECT_EQ(h.LogCount("is outside 0..1"), 2u);
    f->SetPercent(-3.0f);
    EXPECT_FLOAT_EQ(f->percent(), 0.0f);
    // 20 frames at 5 units a second cover about 1.7 units, enough to run off the end of the one
    // unit path.
    h.Step(20);  // runs over the null callbacks without harm
    EXPECT_EQ(ends, 1);
}

TEST(SplineBezier, CubicSegmentsPassThroughAnchors) {
    engine::testing::Harness h;
    auto* path = GameObject::Create("B")->AddComponent<SplinePath>();
    path->SetType(SplinePath::Type::Bezier);
    // Seven points make two cubic segments that share the point (1, 0, 0). The first, fourth and
    // seventh are anchors on the curve, and the others are handles that shape it.
    path->SetPoints({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {1, 0, -1}, {2, 0, -1}, {2, 0, 0}});
    EXPECT_NEAR(path->Evaluate(0).position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(path->Evaluate(1).position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(path->Evaluate(0.5f).position.x, 1.0f, 1e-2f);  // symmetric halves
    EXPECT_GT(path->length(), 2.0f);
    EXPECT_EQ(h.LogCount("Bezier path"), 0u);
}

// A lap notice that removes the path (the level tearing the contour down) ends the step: the
// rest of a long step must not walk the freed path.
TEST_F(PathFixture, ALapNoticeThatRemovesThePathEndsTheStep) {
    path->SetPoints({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
    path->SetClosed(true);
    Add("corner", 0.5f);
    follower->SetWrap(SplineFollower::Wrap::Loop);
    follower->onEndReached = [this] {
        ++ends;
        // The path is gone before this callback returns, so the follower must check it again
        // before using it.
        Object::DestroyImmediate(path->gameObject());
    };
    follower->Move(path->length() * 2.5f);  // two and a half laps asked for
    EXPECT_EQ(ends, 1);
    // Without the removal, 2.5 laps would fire the corner three times. Only the crossing before
    // the first end remains.
    EXPECT_EQ(fired, (std::vector<std::string>{"corner"}));
    // The follower lets go of a destroyed path instead of keeping a dangling pointer.
    EXPECT_EQ(follower->spline(), nullptr);
    follower->Move(1.0f);  // with no path the follower stays put
    EXPECT_EQ(ends, 1);
}

// A lookup starts from where the last one landed; wherever that was, it finds what a path asked
// for the first time finds.
TEST(SplineLookup, PositionsDoNotDependOnTheOrderOfLookups) {
    engine::testing::Harness h;
    const std::vector<Vector3> points = {{0, 0, 0}, {2, 0, 1}, {3, 0, 4}, {1, 0, 6}, {-2, 0, 5}, {-3, 0, 2}};
    auto make = [&] {
        auto* p = GameObject::Create("Path")->AddComponent<SplinePath>();
        p->SetPoints(points);
        return p;
    };
    // This one path serves all the patterns, so a lookup also starts from wherever the previous
    // pattern ended.
    SplinePath* walked = make();
    const float sample = 1.0f / (5 * 32);  // about one table sample
    struct Pattern {
        const char* what;
        // Both are fractions of the path. A negative step walks backward, and values outside 0 to
        // 1 are meant to occur.
        float start, step;
        int count;
    };
    const Pattern patterns[] = {
        {"small steps forward", 0.1f, 0.3f * sample, 40},
        {"steps of a few samples forward", 0.2f, 2.7f * sample, 30},
        {"steps just beyond the nearby walk", 0.1f, 9.5f * sample, 20},
        {"small steps backward", 0.9f, -0.4f * sample, 40},
        {"steps of a few samples backward", 0.8f, -3.3f * sample, 30},
        {"long jumps back and forth", 0.05f, 0.37f, 12},
        {"onto both ends and beyond", -0.2f, 0.35f, 5},
    };
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.what);
        for (int i = 0; i < pattern.count; ++i) {
            float percent = pattern.start + pattern.step * i;
            // Only the last two patterns step by more than 0.3. Mirroring their odd turns makes
            // them jump about: from -0.2 with step 0.35 the lookups go to -0.2, 0.85, 0.5, 0.15
            // and 1.2.
            if (pattern.step > 0.3f) percent = i % 2 ? 1 - percent : percent;  // alternate ends
            // A new path has no earlier lookup to start from, so its answer is the reference.
            SplinePath* fresh = make();
            const Vector3 a = walked->EvaluatePosition(percent), b = fresh->EvaluatePosition(percent);
            // Compared exactly and not within a tolerance, because the starting place may change
            // the work done but not a single bit of the result.
            EXPECT_EQ(a.x, b.x) << percent;
            EXPECT_EQ(a.z, b.z) << percent;
            Object::DestroyImmediate(fresh->gameObject());
        }
    }
}
