/*
 * Drives a real button with simulated presses and checks how its drawn scale and tint respond.
 * Each test builds its own PressScene, moves a finger through the harness and steps the clock,
 * then reads the feedback's scale and tint. Watch gathers the extremes of the scale over a stretch
 * of time, because an overshoot is over before the scale settles and a single reading afterwards
 * would miss it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/PressFeedback.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// One button in the middle of the screen, counting its clicks.
struct PressScene : uitest::UiScene {
    ui::Button* button;
    ui::PressFeedback* feedback;
    int clicks = 0;
    Vector2 centre{540, 960};
    PressScene() {
        Widget("Button", centre, {300, 120});
        button = GameObject::Find("Button")->AddComponent<ui::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        h.Step();
        // The scene adds no PressFeedback itself, so this pointer is null unless the button has
        // brought one along.
        feedback = button->gameObject()->GetComponent<ui::PressFeedback>();
    }
    // Steps `seconds` and returns the smallest and largest drawn scale seen meanwhile.
    std::pair<float, float> Watch(double seconds) {
        // Both start outside the expected scales, so the first step replaces them; with zero steps
        // {10, 0} comes back.
        float lo = 10, hi = 0;
        // Adding 0.5 rounds to the nearest step count: a quotient of 17.99 gives 18 steps, not 17.
        for (int i = 0; i < static_cast<int>(seconds / h.step() + 0.5); ++i) {
            h.Step();
            lo = std::min(lo, feedback->pressScale());
            hi = std::max(hi, feedback->pressScale());
        }
        return {lo, hi};
    }
};

}  // namespace

TEST(ButtonPress, EveryButtonCarriesOneFeedbackAlsoWhenCloned) {
    PressScene s;
    ASSERT_TRUE(s.feedback);
    GameObject* copy = GameObject::Instantiate(s.button->gameObject(), s.button->transform()->parent());
    s.h.Step();
    // The original already carries a feedback when it is cloned, so adding another to the copy
    // regardless would give two.
    EXPECT_EQ(copy->GetComponents<ui::PressFeedback>().size(), 1u);
}

TEST(ButtonPress, AHeldButtonDrawsSmallerAndDarkerThenOvershootsAndSettlesOnRelease) {
    PressScene s;
    s.h.Press(s.centre);
    s.Watch(0.3);
    EXPECT_NEAR(s.feedback->pressScale(), ui::PressFeedback::kPressScale, 1e-3);
    EXPECT_NEAR(s.feedback->pressTint(), ui::PressFeedback::kPressDarken, 1e-3);
    s.h.Release(s.centre);
    auto [lo, hi] = s.Watch(0.5);
    EXPECT_NEAR(hi, ui::PressFeedback::kReleaseScale, 0.005f) << "the release overshoots";
    EXPECT_GE(lo, ui::PressFeedback::kPressScale - 1e-3f);
    EXPECT_FLOAT_EQ(s.feedback->pressScale(), 1.0f) << "and settles at rest";
    EXPECT_FLOAT_EQ(s.feedback->pressTint(), 1.0f);
    EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonPress, SlidingOffReturnsToRestWithoutOvershootOrClick) {
    PressScene s;
    s.h.Press(s.centre);
    s.Watch(0.3);
    s.h.Move({100, 100});
    auto [lo, hi] = s.Watch(0.15);
    EXPECT_FLOAT_EQ(s.feedback->pressScale(), 1.0f);
    s.h.Release({100, 100});
    std::tie(lo, hi) = s.Watch(0.4);
    EXPECT_LE(hi, 1.0f) << "a release off the button plays nothing";
    EXPECT_EQ(s.clicks, 0);
}

TEST(ButtonPress, TheFeedbackLeavesTheTransformToItsOwnTweensAndRunsWhileTimeStands) {
    PressScene s;
    s.button->transform()->SetLocalScale({1.2f, 1.2f, 1});
    Time::SetTimeScale(0);
    s.h.Press(s.centre);
    s.Watch(0.3);
    // The time scale is static state, so it goes back to 1 before the checks.
    Time::SetTimeScale(1);
    EXPECT_NEAR(s.feedback->pressScale(), ui::PressFeedback::kPressScale, 1e-3) << "unscaled time";
    EXPECT_FLOAT_EQ(s.button->transform()->localScale().x, 1.2f) << "only the drawing is scaled";
}

TEST(ButtonPress, ButtonsThatDoNotReactOrAnimateThemselvesDoNotPress) {
    for (bool interactable : {false, true}) {
        PressScene s;
        s.button->SetInteractable(interactable);
        // The first pass has feedback on and the button not interactable, the second the reverse,
        // so each pass has a single cause.
        s.feedback->SetEnabled(!interactable);  // one case each: feedback switched off, not reacting
        s.h.Press(s.centre);
        auto [lo, hi] = s.Watch(0.3);
        EXPECT_FLOAT_EQ(lo, 1.0f) << (interactable ? "feedback switched off" : "not interactable");
        EXPECT_FLOAT_EQ(s.feedback->pressTint(), 1.0f);
        s.h.Release(s.centre);
        s.Watch(0.1);
    }
}
