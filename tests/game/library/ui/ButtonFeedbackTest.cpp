/*
 * Checks how a button reacts to the pointer: the scale animation on press, release and exit, and
 * the routing of clicks to a handler component. A press shrinks the button to 0.95 of its rest
 * scale, and a release grows it past that scale before it settles. The animation tests send
 * pointer events by hand and advance time through the harness, so the sampled moments depend on
 * the tween durations.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/library/ui/UIButtonAnimation.h"
#include "game/library/ui/UIButtonClick.h"

using namespace ZelkoTools;
using engine::GameObject;
namespace ui = engine::ui;

namespace {

// Gives each test a fresh animated button at scale 1, together with a pointer event that is not a
// drag.
class ButtonAnimationTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    ui::PointerEventData e;
    UIButtonAnimation* anim = nullptr;
    void SetUp() override {
        GameObject* go = GameObject::Create("Button");
        go->AddComponent<ui::RectTransform>();
        anim = go->AddComponent<UIButtonAnimation>();
    }
    // The time scale is global, so a test that pauses the game would otherwise slow down the tests
    // after it.
    void TearDown() override { engine::Time::SetTimeScale(1); }
    float ScaleX() const { return anim->transform()->localScale().x; }
};

}  // namespace

TEST_F(ButtonAnimationTest, ATapShrinksOvershootsAndSettlesEvenWhenTheGameIsPaused) {
    // With the game clock stopped, the scale can change only if the tweens run on unscaled time.
    engine::Time::SetTimeScale(0);
    anim->OnPointerDown(e);
    EXPECT_TRUE(anim->IsTweeningInProgress());
    h.RunSeconds(0.21);
    EXPECT_NEAR(ScaleX(), 0.95f, 1e-4f);
    EXPECT_FALSE(anim->IsTweeningInProgress());  // the press forgot itself when done

    anim->OnPointerUp(e);
    // This samples close to the peak of the overshoot, hence the wider tolerance; the next 0.13 s
    // bring the scale back to 1.
    h.RunSeconds(0.18);
    EXPECT_NEAR(ScaleX(), 1.03f, 0.003f);
    h.RunSeconds(0.13);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);
    EXPECT_FALSE(anim->IsTweeningInProgress());
}

TEST_F(ButtonAnimationTest, AnEarlyReleaseStartsTheReleaseFromWhereThePressStopped) {
    anim->OnPointerDown(e);
    // The press is still under way after 0.05 s, so the scale lies strictly between 1 and 0.95.
    h.RunSeconds(0.05);
    float stoppedAt = ScaleX();
    EXPECT_LT(stoppedAt, 1.0f);
    EXPECT_GT(stoppedAt, 0.95f);
    anim->OnPointerUp(e);
    h.Step();
    EXPECT_GT(ScaleX(), stoppedAt);  // grows from there, no jump down to 0.95 first
    h.RunSeconds(0.35);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);
}

TEST_F(ButtonAnimationTest, SlidingOffReturnsToRestOnlyOnceTheScaleHasChanged) {
    // Before the press has changed the scale, an exit keeps the press.
    anim->OnPointerDown(e);
    // No time has passed since the press, so the scale is still exactly the rest scale and the
    // exit is ignored.
    anim->OnPointerExit(e);
    EXPECT_TRUE(anim->IsDown());

    h.RunSeconds(0.1);
    anim->OnPointerExit(e);
    EXPECT_FALSE(anim->IsDown());
    h.RunSeconds(0.11);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);
    anim->OnPointerUp(e);  // nothing left to release
    h.Step();
    EXPECT_FALSE(anim->IsTweeningInProgress());
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);

    // A drag off the button does not count as an exit.
    anim->OnPointerDown(e);
    h.RunSeconds(0.1);
    e.dragging = true;
    anim->OnPointerExit(e);
    EXPECT_TRUE(anim->IsDown());
}

TEST_F(ButtonAnimationTest, WithoutScaleUpTheReleasedButtonKeepsItsScale) {
    anim->isScaleUp = false;
    anim->OnPointerDown(e);
    h.RunSeconds(0.1);
    float at = ScaleX();
    anim->OnPointerUp(e);
    // Long enough for the whole release, 0.18 s up and 0.13 s back, so an animation started by
    // mistake would show.
    h.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(ScaleX(), at);
}

TEST_F(ButtonAnimationTest, AGivenStartScaleIsTheRestScale) {
    GameObject* go = GameObject::Create("Other");
    // The object stays inactive while the fields are set, so the given scale is in place before
    // the component becomes active.
    go->SetActive(false);
    auto* a = go->AddComponent<UIButtonAnimation>();
    a->bSetStartScale = true;
    a->startScale = {2, 2, 2};
    go->SetActive(true);
    EXPECT_EQ(a->StartScaleInUse(), (engine::Vector3{2, 2, 2}));
    a->OnPointerDown(e);
    h.RunSeconds(0.25);
    // The press is relative to the rest scale: 2 * 0.95 = 1.9.
    EXPECT_NEAR(go->transform()->localScale().x, 1.9f, 1e-4f);
}

namespace {
// Overrides the handler without calling the base, so its clicks add nothing to the logged message
// count.
class CountingClick : public UIButtonClick {
public:
    int clicks = 0;
    void OnButtonClick() override { ++clicks; }
};
}  // namespace

TEST(UIButtonClick, RoutesClicksWhileEnabledAndTheBaseAsksForAnOverride) {
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("Button");
    auto* button = go->AddComponent<ui::Button>();
    go->AddComponent<UIButtonClick>();
    auto* counting = go->AddComponent<CountingClick>();
    button->Click();
    button->Click();
    // Both messages come from the plain UIButtonClick, one for each click; the counting component
    // on the same button receives the same two clicks.
    EXPECT_EQ(h.LogCount("Implement method in inherited scripts..."), 2u);
    EXPECT_EQ(counting->clicks, 2);
    // Disabling the component cuts it off from the button, so the third click leaves its count at
    // 2.
    counting->SetEnabled(false);
    button->Click();
    EXPECT_EQ(counting->clicks, 2);

    // Without a button nothing is subscribed and nothing breaks.
    GameObject* bare = GameObject::Create("Bare");
    auto* c = bare->AddComponent<CountingClick>();
    EXPECT_FALSE(c->MyButton);
}
