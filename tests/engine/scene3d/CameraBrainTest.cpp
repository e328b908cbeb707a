/*
 * Checks how the brain picks one virtual camera as the live one and moves the main camera to it by
 * cut or blend, and how recomposition, noise and targets change the shot. Virtual cameras are
 * plain objects placed by the tests; results are read from the main camera after a step. The first
 * frame of a blend shows its starting view, so a blend is n frames along after n + 1 steps.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/CameraBrain.h"
#include "engine/scene3d/CameraNoise.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

struct BrainFixture : ::testing::Test {
    engine::testing::Harness h;
    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
    void SetUp() override {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }
    // A new camera counts as the most recently enabled, so among equal priorities the order of the
    // calls decides which is live.
    VirtualCamera* Make(const std::string& name, Vector3 pos, int priority = 10, float fov = 60) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.fieldOfView = fov;
        return v;
    }
};

TEST_F(BrainFixture, TheLiveCameraIsTheHighestPriorityAndTheMostRecentOnATie) {
    auto* a = Make("A", {0, 0, 0}, 10);
    auto* b = Make("B", {1, 0, 0}, 10);
    auto* c = Make("C", {2, 0, 0}, 5);
    h.Step();
    EXPECT_EQ(brain->liveCamera(), b) << "tie: the later enabled";
    struct Case {
        const char* what;
        std::function<void()> act;
        VirtualCamera* live;
    } cases[] = {
        {"re-enabling the older of a tie makes it the most recent", [&] { a->SetEnabled(false), a->SetEnabled(true); }, a},
        {"a higher priority wins over recency", [&] { c->priority = 20; }, c},
        {"disabling the live camera falls back to the best of the rest", [&] { c->gameObject()->SetActive(false); }, a},
        {"moving to the top of the queue wins a tie", [&] { b->MoveToTopOfPrioritySubqueue(); }, b},
    };
    for (auto& k : cases) {
        k.act();
        h.Step();
        EXPECT_EQ(brain->liveCamera(), k.live) << k.what;
    }
}

TEST_F(BrainFixture, TheMainCameraFollowsTheLiveShotAndCutsToTheFirst) {
    Make("A", {3, 1, -2}, 10, 40);
    h.Step();
    EXPECT_EQ(cam->transform()->position(), Vector3(3, 1, -2));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FALSE(brain->isBlending()) << "the first camera is a cut";
}

TEST_F(BrainFixture, ABlendEasesInAndOutOverItsTime) {
    brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1.0f};
    auto* a = Make("A", {0, 0, 0});
    h.Step();
    auto* b = Make("B", {10, 0, 0}, 20);
    h.Step();  // the blend starts
    ASSERT_TRUE(brain->isBlending());
    EXPECT_NEAR(cam->transform()->position().x, 0, 1e-4);
    // Linear motion would be at exactly 1.0 after 0.1 s of a one-second blend over 10 units, which
    // is where the upper bound comes from.
    h.Step(6);  // 0.1 s: ease-in is slower than linear
    EXPECT_LT(cam->transform()->position().x, 1.0f);
    EXPECT_GT(cam->transform()->position().x, 0.0f);
    h.Step(24);  // 0.5 s: half way
    EXPECT_NEAR(cam->transform()->position().x, 5, 1e-2);
    // 61 frames past the start, one more than the blend needs.
    h.Step(31);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(cam->transform()->position(), b->transform()->position());
    (void)a;
}

TEST_F(BrainFixture, APairOverrideBeatsTheDefaultAndAnInterruptedBlendStartsFromTheScreen) {
    brain->defaultBlend = {CameraBlendStyle::Linear, 2.0f};
    // "*" stands for whichever camera is blended from, so C is reached in one second and not in
    // the default two.
    brain->customBlends = {{"A", "B", {CameraBlendStyle::Cut, 0}}, {"*", "C", {CameraBlendStyle::Linear, 1.0f}}};
    auto* a = Make("A", {0, 0, 0});
    auto* b = Make("B", {10, 0, 0});
    (void)a;
    h.Step();
    EXPECT_EQ(brain->liveCamera(), b);
    EXPECT_FALSE(brain->isBlending()) << "A to B is a cut";
    a->MoveToTopOfPrioritySubqueue();
    // One frame starts the blend and 30 carry it on: 0.5 s of 2 s is a quarter, so x has gone from
    // 10 to 7.5.
    h.Step(31);  // default blend B -> A, linear over 2 s: a quarter after 0.5 s
    EXPECT_NEAR(cam->transform()->position().x, 7.5f, 0.1f);
    Vector3 shown = cam->transform()->position();
    // C ties on priority and wins as the newest. The blend must leave from the mixed view at x =
    // 7.5; starting from A's own place would jump to 0.
    Make("C", {0, 10, 0});
    h.Step();
    EXPECT_NEAR((cam->transform()->position() - shown).magnitude(), 0, 1e-3) << "starts from what is on screen";
    h.Step(60);
    EXPECT_NEAR((cam->transform()->position() - Vector3(0, 10, 0)).magnitude(), 0, 1e-4);
}

TEST_F(BrainFixture, DestroyingTheCameraBlendedFromDoesNotMakeTheViewJump) {
    brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f};
    // Both cameras stand at height 4, so a blend that lost its source and fell back to the origin
    // would show as a drop in y.
    auto* a = Make("A", {0, 4, 0});
    h.Step();
    Make("B", {10, 4, 0}, 20);
    h.Step(31);
    Vector3 before = cam->transform()->position();
    Object::Destroy(a->gameObject());  // gone at the end of the next frame
    h.Step(2);
    // Linear over one second means 10 / 60 units a frame, so two frames add about 0.33 to the 5
    // already covered.
    EXPECT_NEAR(cam->transform()->position().x, before.x + 2 * 10.0f / 60.0f, 0.05f);
    EXPECT_NEAR(cam->transform()->position().y, 4, 1e-4);
    h.Step(40);
    EXPECT_NEAR(cam->transform()->position().x, 10, 1e-4);
}

TEST_F(BrainFixture, RecompositionTurnsTheAimAndScalesTheLensWhenSwitchedOn) {
    auto* v = Make("A", {0, 0, 0}, 10, 50);
    auto* rc = v->gameObject()->AddComponent<CameraRecomposer>();
    rc->tilt = 10;
    rc->pan = 30;
    rc->dutch = 5;
    rc->zoomScale = 0.65f;
    h.Step();
    Vector3 f = cam->transform()->forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 30, 1e-2) << "pan turns right";
    EXPECT_NEAR(std::asin(-f.y) * Mathf::Rad2Deg, 10, 1e-2) << "tilt looks down";
    Vector3 up = cam->transform()->up();
    // The horizontal direction at right angles to the aim. Without roll the camera's up has no
    // part along it; with a roll of 5 degrees that part is the sine of 5.
    Vector3 levelRight = Vector3::Cross(Vector3::up(), f).normalized();
    EXPECT_NEAR(std::asin(-Vector3::Dot(up, levelRight)) * Mathf::Rad2Deg, 5, 0.2) << "dutch rolls";
    EXPECT_NEAR(cam->fieldOfView, 50 * 0.65f, 1e-3);
    rc->SetEnabled(false);
    h.Step();
    EXPECT_EQ(cam->transform()->forward(), Vector3::forward());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
}

TEST_F(BrainFixture, NoiseShakesOnlyWithGainAndRepeatsForTheSameSeed) {
    auto* v = Make("A", {0, 0, 0});
    auto* n = v->gameObject()->AddComponent<CameraNoise>();
    h.Step(3);
    EXPECT_EQ(cam->transform()->position(), Vector3::zero()) << "gain 0 is still";
    n->amplitudeGain = 0.1f;
    n->seed = 7;
    float moved = 0;
    for (int i = 0; i < 30; ++i) {
        h.Step();
        Vector3 f = cam->transform()->forward();
        // The angle between the view and straight ahead. Rounding can push f.z slightly above 1,
        // where acos gives NaN, hence the limit.
        moved = std::max(moved, std::acos(std::min(1.0f, f.z)) * Mathf::Rad2Deg);
    }
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(moved, 0.4f) << "at gain 0.1 the wobble stays small";
    // Belongs to no object and has seen no frame, so equal offsets show that the noise follows
    // from its settings and the time passed in, not from what ran before.
    CameraNoise twin;
    twin.seed = 7;
    twin.amplitudeGain = 0.1f;
    EXPECT_EQ(twin.RotationOffset(1.25), n->RotationOffset(1.25));
}

TEST_F(BrainFixture, AShotMovedInLateUpdateIsShownInTheSameFrame) {
    struct Mover : Component {
        // Moves the shot late in the frame; a brain that had read the camera before this would
        // show a view one unit behind.
        void LateUpdate() override { transform()->SetPosition(transform()->position() + Vector3{1, 0, 0}); }
    };
    auto* v = Make("A", {0, 0, 0});
    v->gameObject()->AddComponent<Mover>();
    h.Step(3);
    EXPECT_EQ(cam->transform()->position(), v->transform()->position());
}

TEST_F(BrainFixture, FollowAndLookAtTargetsPlaceAndAimTheShot) {
    auto* target = GameObject::Create("Target");
    target->transform()->SetPosition({0, 0, 10});
    auto* v = Make("A", {0, 0, 0});
    v->follow = target->transform();
    v->followOffset = {0, 0, -4};
    auto* look = GameObject::Create("Look");
    look->transform()->SetPosition({4, 0, 10});
    v->lookAt = look->transform();
    h.Step();
    EXPECT_EQ(cam->transform()->position(), Vector3(0, 0, 6));
    Vector3 f = cam->transform()->forward();
    // The camera stands at the target plus the offset, z = 10 - 4 = 6. From there the look target
    // is 4 to the right and 4 ahead, which makes 45 degrees.
    EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 45, 1e-2);
}

}  // namespace
