/*
 * Drives the camera feedback through bus events and reads, after stretches of harness time, what
 * the recomposer and noise stages beside it hold. Each test starts from one camera object whose
 * resting pan is 12. A turn moves pan and dutch away from rest and back through tweens, while a
 * shake holds the noise gain up from a routine, so the destruction test counts both kinds of
 * running work. Turns work on a disabled camera; shakes need an enabled one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene3d/CameraNoise.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "game/cameras/CameraFeedback.h"
#include "game/core/EventBus.h"

namespace {

struct FeedbackFixture : ::testing::Test {
    engine::testing::Harness h;
    engine::VirtualCamera* camera = nullptr;
    engine::CameraRecomposer* recomposer = nullptr;
    engine::CameraNoise* noise = nullptr;
    CameraFeedback* feedback = nullptr;

    void SetUp() override {
        auto* go = engine::GameObject::Create("CM_Dynamic_Tattoo_Contour");
        // The object stays inactive until every component is on it, so the feedback wakes with its
        // sibling stages present and the resting pan already set.
        go->SetActive(false);
        camera = go->AddComponent<engine::VirtualCamera>();
        recomposer = go->AddComponent<engine::CameraRecomposer>();
        // A rest value other than zero lets the tests tell a return to rest from a plain reset to
        // zero.
        recomposer->pan = 12;
        noise = go->AddComponent<engine::CameraNoise>();
        feedback = go->AddComponent<CameraFeedback>();
        go->SetActive(true);
    }
};

TEST_F(FeedbackFixture, TheStagesAreFoundOnTheSameObject) {
    EXPECT_EQ(feedback->_virtualCamera.get(), camera);
    EXPECT_EQ(feedback->_recomposer.get(), recomposer);
    EXPECT_EQ(feedback->_channelPerlin.get(), noise);
}

TEST_F(FeedbackFixture, ATurnSwingsOutInHalfASecondAndBackToRestAfterTwoSeconds) {
    const struct {
        const char* name;
        void (*raise)();
        float pan, dutch;
    } cases[] = {
        {"left", [] { EventBus::OnCameraLeftTurned.Raise(); }, -26, 13},
        {"right", [] { EventBus::OnCameraRightTurned.Raise(); }, 26, -13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise();
        h.RunSeconds(0.5);
        EXPECT_NEAR(recomposer->pan, c.pan, 0.5f);
        EXPECT_NEAR(recomposer->dutch, c.dutch, 0.5f);
        h.RunSeconds(0.75);  // part way back
        // At 1.25 s the way back is about half done. For the left turn the full swing is 38 (12 to
        // -26), so the pan must still be more than 5.7 from rest; for the right turn it is 14, so
        // more than 2.1.
        EXPECT_GT(std::abs(recomposer->pan - 12), 0.15f * std::abs(c.pan - 12)) << "the return takes three times as long";
        h.RunSeconds(0.8);
        // By now 0.5 + 0.75 + 0.8 = 2.05 s have run, just past the two seconds, and the next case
        // starts from exact rest.
        EXPECT_FLOAT_EQ(recomposer->pan, 12);
        EXPECT_FLOAT_EQ(recomposer->dutch, 0);
    }
}

TEST_F(FeedbackFixture, TurnsAreHeardEvenWhileTheCameraIsNotLive) {
    camera->SetEnabled(false);
    EventBus::OnCameraLeftTurned.Raise();
    h.RunSeconds(0.5);
    EXPECT_NEAR(recomposer->pan, -26, 0.5f);
}

TEST_F(FeedbackFixture, AShakeWobblesTheLiveCameraForAThirdOfASecondAndStopsStill) {
    EventBus::OnCameraShaked.Raise();
    EXPECT_TRUE(feedback->_isShaking);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, CameraFeedback::SHAKE_AMPLITUDE_GAIN);
    h.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, CameraFeedback::SHAKE_AMPLITUDE_GAIN);
    EXPECT_GT(feedback->_shakeTime, 0.0f);
    EXPECT_LT(feedback->_shakeTime, 1.0f);
    // This brings the total to 0.5 s, beyond the third of a second a shake lasts; the check at 0.2
    // s fell inside it.
    h.RunSeconds(0.3);
    EXPECT_FALSE(feedback->_isShaking);
    EXPECT_FLOAT_EQ(feedback->_shakeTime, 0);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0);
    h.RunSeconds(0.2);  // the routine has ended and does not switch the noise on again
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0);
}

TEST_F(FeedbackFixture, AShakeOfACameraThatIsNotEnabledDoesNothing) {
    camera->SetEnabled(false);
    EventBus::OnCameraShaked.Raise();
    h.RunSeconds(0.1);
    EXPECT_FALSE(feedback->_isShaking);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0);
}

TEST_F(FeedbackFixture, ADestroyedCameraStopsItsTweensAndShakeAndHearsNoMoreEvents) {
    EventBus::OnCameraLeftTurned.Raise();
    EventBus::OnCameraShaked.Raise();
    h.Step(3);
    ASSERT_GT(engine::Tweens::ActiveCount(), 0u);
    ASSERT_EQ(engine::RoutineRunner::Count(), 1u);
    engine::Object::DestroyImmediate(feedback->gameObject());
    EXPECT_EQ(engine::RoutineRunner::Count(), 0u) << "the shake routine ends with its camera";
    // The routine must be gone as soon as the object is, but the tweens get one more step to
    // notice that their target no longer exists.
    h.Step(1);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u) << "tweens aimed at the camera stop with it";
    // No handler is left behind: nothing starts again.
    EventBus::OnCameraShaked.Raise();
    EventBus::OnCameraRightTurned.Raise();
    h.RunSeconds(2.5);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
    EXPECT_EQ(engine::RoutineRunner::Count(), 0u);
}

}  // namespace
