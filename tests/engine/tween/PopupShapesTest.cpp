/*
 * Plays a popup's opening and closing the way a screen would, and checks the frame's scale and the
 * dimmer's alpha at chosen frames of 1/60 s. Opening starts two independent animations: a fade
 * filed under the address of dimmerAlpha, and a scale sequence filed under the frame. Closing
 * looks up the second by its target and replaces it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// The popup animations the game's screens use, played with the game clock stopped (paused
// behind the popup): they run on unscaled time.
struct Popup : ::testing::Test {
    engine::testing::Harness h;
    float dimmerAlpha = 0;
    Transform* frame = GameObject::Create("frame")->transform();

    void Open() {
        Tweens::To([this] { return dimmerAlpha; }, [this](float a) { dimmerAlpha = a; }, 0.35f, 0.25f)
            .SetId(&dimmerAlpha)
            .SetUpdate(true);
        Sequence s = Tweens::CreateSequence();
        s.Append(TransformTweens::Scale(frame, 1.1f, 0.1f)).Append(TransformTweens::Scale(frame, 1.0f, 0.1f));
        // The target is set on the sequence itself, so Close can end the whole pop with one Kill.
        s.SetTarget(frame).SetUpdate(true);
    }
    Tween Close() {
        // The pop must go first, or its parts and the closing tween would both write the frame's
        // scale. The dimmer's fade has another id and runs on.
        Tweens::Kill(frame);
        return TransformTweens::Scale(frame, 0.0f, 0.1f).SetUpdate(true);
    }
};

TEST_F(Popup, OpenFadesTheDimmerAndPopsTheFrame) {
    Time::SetTimeScale(0);
    Open();
    h.Step(6);  // 0.1 s
    EXPECT_NEAR(frame->localScale().x, 1.1f, 1e-5f);
    EXPECT_GT(dimmerAlpha, 0);
    EXPECT_LT(dimmerAlpha, 0.35f);
    // Nine frames are 0.15 s, halfway through the way back from 1.1 to 1.0.
    h.Step(3);
    EXPECT_LT(frame->localScale().x, 1.1f);
    EXPECT_GT(frame->localScale().x, 1.0f);
    h.Step(3);  // 0.2 s
    EXPECT_NEAR(frame->localScale().x, 1.0f, 1e-5f);
    EXPECT_TRUE(Tweens::IsTweening(&dimmerAlpha));
    h.Step(3);  // 0.25 s
    EXPECT_NEAR(dimmerAlpha, 0.35f, 1e-6f);
    EXPECT_FALSE(Tweens::IsTweening(&dimmerAlpha));
    EXPECT_FALSE(Tweens::IsTweening(frame));
}

TEST_F(Popup, CloseInterruptsTheOpeningAndScalesToNothing) {
    Time::SetTimeScale(0);
    Open();
    h.Step(4);
    Tween close = Close();
    // Closing takes six frames from wherever the scale was, so after five something is still left
    // of it.
    h.Step(5);
    EXPECT_GT(frame->localScale().x, 0);
    h.Step(1);
    EXPECT_EQ(frame->localScale(), Vector3(0, 0, 0));
    EXPECT_FALSE(close.IsActive());
}

}  // namespace
