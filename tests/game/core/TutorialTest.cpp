/*
 * Drives the tutorial hand through its steps and checks the timed hints of the later levels. Build
 * stores the level and wires up a TutorialController, a hand object, the CombatGameMode and a hint
 * counter; the tests then call the controller directly or go through the mode's timers. A step is
 * looked up in a list of records that give the hand its position, angle and scale, while the fake
 * items and bottles give it something to attach to. Time passes only through the harness, so a
 * wait of five seconds can be tested just before and just after its end.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/core/TutorialController.h"
#include "game/core/TutorialInkBottle.h"
#include "game/core/TutorialTattooItem.h"

namespace {

// Stands in for a pack entry: the controller finds it through the TutorialTattooItem interface and
// asks whether it is locked.
class FakeTattooItem : public engine::Component, public TutorialTattooItem {
public:
    bool locked = false;
    bool IsLockedForTutorial() const override { return locked; }
};
// Adds nothing of its own, as being found through the TutorialInkBottle interface is all the
// search needs.
class FakeBottle : public engine::Component, public TutorialInkBottle {};

// Counts the infinity-sign hints the tooltip selector would show.
class HintCounter : public engine::Component {
public:
    // Subscribing on enable and leaving on disable keeps the bus from calling a counter that is no
    // longer active.
    void OnEnable() override { EventBus::OnTooltipActivityChanged.Subscribe<&HintCounter::Handle>(this); }
    void OnDisable() override { EventBus::OnTooltipActivityChanged.Unsubscribe<&HintCounter::Handle>(this); }
    void Handle(TooltipSelectorType t, bool active) {
        // The event also reports other tooltips and hints being hidden, neither of which may raise
        // the count.
        if (t == TooltipSelectorType::InfinitySign && active) ++shown;
    }
    int shown = 0;
};

// The pointers stay null until Build has run, so a test calls it before using them.
struct TutorialFixture : ::testing::Test {
    engine::testing::Harness h;
    TutorialController* tutorial = nullptr;
    CombatGameMode* mode = nullptr;
    engine::GameObject* hand = nullptr;
    HintCounter* hints = nullptr;

    void Build(int level) {
        // Stored before the controller and the mode exist, so both can see the right level from
        // their first moment.
        engine::PlayerPrefs::SetInt("level_number", level);
        auto* root = engine::GameObject::Create("Tutorial");
        hand = engine::GameObject::Create("Hand", root);
        // The hand starts hidden, so finding it active later proves that a step has shown it.
        hand->SetActive(false);
        tutorial = root->AddComponent<TutorialController>();
        tutorial->m_tutorialHand = hand->transform();
        // The record of step value s puts the hand at x = 10 * s, so its position tells which
        // record was used: 10 for value 1, 30 for value 3.
        for (int s = 1; s <= 5; ++s)
            tutorial->m_tutorialStep.push_back({nullptr, {10.0f * s, 0}, 15, 0.5f, static_cast<TutorialSteps>(s)});
        mode = CombatGameMode::I();
        mode->tutorialController = tutorial;
        hints = engine::GameObject::Create("Hints")->AddComponent<HintCounter>();
    }
};

TEST_F(TutorialFixture, StepsOnlyMoveForwardAndShowTheHandAtTheRecord) {
    Build(1);
    tutorial->MoveNextTutorialStep(TutorialSteps::ChoosePack);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, 10);
    EXPECT_FLOAT_EQ(hand->transform()->localScale().x, 0.5f);
    // The record's scale of 0.5 applies to x while z stays at 1.
    EXPECT_FLOAT_EQ(hand->transform()->localScale().z, 1);
    EXPECT_NEAR(hand->transform()->eulerAngles().z, 15, 1e-3);
    // None comes before ChoosePack in the order of steps, so this request to go back is ignored.
    tutorial->MoveNextTutorialStep(TutorialSteps::None);
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::ChoosePack);
    tutorial->HideTutorialStep(TutorialSteps::SelectBottle);  // not the current step
    EXPECT_TRUE(hand->activeSelf());
    tutorial->HideTutorialStep(TutorialSteps::ChoosePack);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(TutorialFixture, TheHandGoesToTheFirstUnlockedItemOfTheOpenedPack) {
    Build(1);
    auto* pack = engine::GameObject::Create("Pack");
    // The locked item is created first, so the search has to pass over it and go on to the next
    // child.
    auto* lockedItem = engine::GameObject::Create("Locked", pack);
    lockedItem->AddComponent<FakeTattooItem>()->locked = true;
    auto* open = engine::GameObject::Create("Open", pack);
    open->AddComponent<FakeTattooItem>();
    open->SetActive(false);  // inactive items count too
    tutorial->MoveNextTutorialStep(TutorialSteps::ChooseTatto, pack->transform());
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::ChooseTatto);
    EXPECT_EQ(hand->transform()->parent(), open->transform());
    // A record without a parent keeps the hand where it is, at the record's position.
    tutorial->ShowSelectTattoStep();
    EXPECT_EQ(hand->transform()->parent(), open->transform());
    // The x of 30 is that of the SelectTatto record, 10 * 3, which shows that the step advanced
    // although the hand kept its parent.
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, 30);
}

TEST_F(TutorialFixture, APackWithOnlyLockedItemsLogsAndLeavesTheHand) {
    Build(1);
    tutorial->MoveNextTutorialStep(TutorialSteps::ChoosePack);
    auto* pack = engine::GameObject::Create("Pack");
    engine::GameObject::Create("Locked", pack)->AddComponent<FakeTattooItem>()->locked = true;
    // The step is not taken when the search finds nothing, so the tutorial remains at ChoosePack
    // and can be asked again.
    tutorial->MoveNextTutorialStep(TutorialSteps::ChooseTatto, pack->transform());
    EXPECT_TRUE(h.LogContains("Can't find opened packs"));
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::ChoosePack);
    // A null pack ends in the same message as a pack with nothing unlocked, which makes the count
    // 2.
    tutorial->MoveNextTutorialStep(TutorialSteps::ChooseTatto, nullptr);
    EXPECT_EQ(h.LogCount("Can't find opened packs"), 2u);
}

TEST_F(TutorialFixture, ABottleParentIsSetWithoutAdvancing) {
    Build(1);
    auto* bar = engine::GameObject::Create("Bar");
    auto* bottle = engine::GameObject::Create("Bottle", bar);
    bottle->AddComponent<FakeBottle>();
    // This call just notes where the hand belongs for that step; the step itself is reached by the
    // later MoveNextTutorialStep.
    tutorial->SetParentToColorBottle(TutorialSteps::SelectBottle, bar->transform());
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::None);
    tutorial->MoveNextTutorialStep(TutorialSteps::SelectBottle);
    EXPECT_EQ(hand->transform()->parent(), bottle->transform());
    // A parent with no bottle below it is reported with a message of its own.
    tutorial->SetParentToColorBottle(TutorialSteps::SelectBottle, engine::GameObject::Create("Empty")->transform());
    EXPECT_TRUE(h.LogContains("Can't find color bottle packs"));
}

TEST_F(TutorialFixture, AMissingRecordIsLogged) {
    Build(1);
    // With the records gone there is no position to give the hand, so the step is logged and the
    // hand is not shown.
    tutorial->m_tutorialStep.clear();
    tutorial->MoveNextTutorialStep(TutorialSteps::ChoosePack);
    EXPECT_TRUE(h.LogContains("Can't find step with this stage name"));
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(TutorialFixture, Level1ASecondTattooTapChangesNothing) {
    Build(1);
    tutorial->ShowSelectTattoStep();
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::SelectTatto);
    tutorial->MoveNextTutorialStep(TutorialSteps::SelectBottle);
    // SelectTatto lies behind SelectBottle, so a late tap asks for a step back and is dropped by
    // the forward rule.
    tutorial->ShowSelectTattoStep();
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::SelectBottle);
}

TEST_F(TutorialFixture, Level2HesitatingFiveSecondsAfterATapShowsTheConfirmHand) {
    Build(2);
    mode->ShowTutorialSelectTatto();
    // Checks at 4.9 s and 5.1 s enclose the five second limit without depending on the exact frame
    // in which it runs out.
    h.RunSeconds(4.9);
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::None);
    h.RunSeconds(0.2);
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::SelectTatto);
    EXPECT_TRUE(hand->activeSelf());
}

TEST_F(TutorialFixture, Level2ConfirmingWithinFiveSecondsShowsNothing) {
    Build(2);
    mode->ShowTutorialSelectTatto();
    h.RunSeconds(3);
    mode->DisableTutorialShowSelectTattooTimer();
    // Eight seconds have gone by since the tap, well past the limit, so a timer left running would
    // have shown the hand.
    h.RunSeconds(5);
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::None);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(TutorialFixture, Level2AnotherTapRestartsTheFiveSeconds) {
    Build(2);
    mode->ShowTutorialSelectTatto();
    h.RunSeconds(3);
    mode->ShowTutorialSelectTatto();
    // Six seconds after the first tap but three after the second: a timer that was not restarted
    // would have fired by now. The next 2.1 s bring the second tap to 5.1 s.
    h.RunSeconds(3);
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::None);
    h.RunSeconds(2.1);
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::SelectTatto);
}

TEST_F(TutorialFixture, Level4ShowsNoHandButTheInfinitySignAfterFiveIdleSeconds) {
    Build(4);
    mode->ShowTutorialInfinityLoop();  // finger lifted from the painting area
    h.RunSeconds(4.9);
    EXPECT_EQ(hints->shown, 0);
    h.RunSeconds(0.2);
    EXPECT_EQ(hints->shown, 1);
    EXPECT_FALSE(hand->activeSelf());
    // Touching again within five seconds cancels the hint.
    mode->ShowTutorialInfinityLoop();
    h.RunSeconds(2);
    mode->DisableTutoriaInfinityLooplTimer();
    // This makes eight seconds since the second lift, so the count staying at 1 shows that the
    // timer was stopped and not merely late.
    h.RunSeconds(6);
    EXPECT_EQ(hints->shown, 1);
}

}  // namespace
