/*
 * Checks how a visitor's figure reacts to animation requests raised on the EventBus. Each test
 * builds a root carrying the selector and a child carrying an Animator, raises
 * OnVisitorAnimChanged and compares the Animator's trigger log or state name with the expected
 * one. The photo pose also depends on a skin type and a tattoo area, which are asked for over the
 * same bus and answered here by a small component. Triggers are read straight after the raise,
 * while state names need the Harness to run frames first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene3d/Animator.h"
#include "engine/testing/Harness.h"
#include "game/content/VisitorFigure.h"
#include "game/core/EventBus.h"
#include "game/visitor/VisitorAnimationSelector.h"

namespace {

using Anim = VisitorAnimationSelectorAnimation;
using engine::Animator;

// Answers the two questions the final pose asks.
class Answers : public engine::Component {
public:
    // These handlers return a value, so the two events work as questions. They are answered only
    // while this component is enabled; a scene without it has nobody to ask.
    void OnEnable() override {
        EventBus::OnVisitorSkinTypeNumberGetted.Subscribe<&Answers::Skin>(this);
        EventBus::OnTattooAreaNumberGetted.Subscribe<&Answers::Area>(this);
    }
    void OnDisable() override {
        EventBus::OnVisitorSkinTypeNumberGetted.Unsubscribe<&Answers::Skin>(this);
        EventBus::OnTattooAreaNumberGetted.Unsubscribe<&Answers::Area>(this);
    }
    int Skin() { return skin; }
    int Area() { return area; }
    int skin = 0, area = 0;
};

struct Visitor {
    VisitorAnimationSelector* selector;
    Animator* animator;
};

// The Animator is put on the child before the selector is added to the root. The selector is
// handed no pointer to it, so the model is already in place when the selector comes up.
Visitor MakeVisitor() {
    auto* root = engine::GameObject::Create("Boy_Visitor(Clone)");
    auto* model = engine::GameObject::Create("Model", root);
    auto* animator = model->AddComponent<Animator>(VisitorFigure::Controller());
    return {root->AddComponent<VisitorAnimationSelector>(), animator};
}

// A log entry may carry only a hash; its name is then looked up, so that cases can compare plain
// names in firing order.
std::vector<std::string> Triggers(const Animator* a) {
    std::vector<std::string> names;
    for (const auto& t : a->triggerLog()) names.push_back(t.name.empty() ? Animator::NameOfHash(t.hash) : t.name);
    return names;
}

// A filtered pose is compared with the request just before it, not with all earlier ones: Good,
// Good fires once, but Good, Bad, Good fires three times. Walks and SitDown fire on each request.
TEST(VisitorAnimationSelector, RepeatedPosesAndReactionsPlayOnceButWalksAndSittingDownAgain) {
    struct Case {
        const char* name;
        std::vector<Anim> requests;
        std::vector<std::string> triggers;
    };
    const Case cases[] = {
        {"two Good in a row", {Anim::Good, Anim::Good}, {"GoodEmotion"}},
        {"Good, Bad, Good", {Anim::Good, Anim::Bad, Anim::Good}, {"GoodEmotion", "BadEmotion", "GoodEmotion"}},
        {"two SitDown in a row", {Anim::SitDown, Anim::SitDown}, {"SitDown", "SitDown"}},
        {"the first WalkToTable plays", {Anim::WalkToTable}, {"WalkToTable"}},
        {"walks repeat", {Anim::WalkToSelectionTattooArea, Anim::WalkToSelectionTattooArea},
         {"WalkToSelectionTattooArea", "WalkToSelectionTattooArea"}},
        {"sitting, idle and standing are filtered",
         {Anim::SittingOnChair, Anim::SittingOnChair, Anim::Idle, Anim::Idle, Anim::StandUp, Anim::StandUp},
         {"SittingOnChair", "IdleEmotion", "StandUp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Harness and visitor per case keep the last request and the trigger log of one case
        // from affecting the next.
        engine::testing::Harness h;
        Visitor v = MakeVisitor();
        for (Anim a : c.requests) EventBus::OnVisitorAnimChanged.Raise(a);
        EXPECT_EQ(Triggers(v.animator), c.triggers);
        EXPECT_EQ(v.selector->currentAnimNumber(), static_cast<int>(c.requests.back()));
    }
}

// The pose depends on both numbers together: area 1 gives DefaultFinalPose for skin 0 but
// ShowLeftSide for skin 2. Rows with nullptr, such as area 0 or 28, expect no trigger at all.
TEST(VisitorAnimationSelector, TheFinalPoseFollowsTheVisitorAndTheArea) {
    struct Case {
        int skin, area;
        const char* trigger;  // nullptr: no pose
    };
    const Case cases[] = {
        {0, 0, nullptr},           {1, 0, nullptr},           {0, 1, "DefaultFinalPose"}, {2, 1, "ShowLeftSide"},
        {0, 2, "ShowLeftSide"},    {0, 3, "ShowRightSide"},   {1, 3, "ShowLeftSide"},     {0, 5, "DefaultFinalPose"},
        {1, 8, "ShowRightSide"},   {0, 9, "DefaultFinalPose"}, {1, 9, "ShowPartRightSide"}, {0, 10, "ShowRightSide"},
        {1, 11, "DefaultFinalPose"}, {0, 13, "ShowLeftSide"}, {0, 14, "DefaultFinalPose"}, {1, 16, "ShowRightSide"},
        {0, 17, "DefaultFinalPose"}, {1, 17, "ShowRightSide"}, {0, 19, "ShowLeftSide"},   {2, 19, "ShowFrontSide"},
        {0, 20, nullptr},          {2, 22, "ShowFrontSide"},  {2, 24, "DefaultFinalPose"}, {2, 25, "ShowPartRightSide"},
        {2, 27, "DefaultFinalPose"}, {2, 28, nullptr},        {0, 28, nullptr},
    };
    engine::testing::Harness h;
    Visitor v = MakeVisitor();
    auto* answers = engine::GameObject::Create("Answers")->AddComponent<Answers>();
    for (const auto& c : cases) {
        SCOPED_TRACE("skin " + std::to_string(c.skin) + " area " + std::to_string(c.area));
        answers->skin = c.skin;
        answers->area = c.area;
        // One visitor serves all rows, so without this the triggers of earlier rows would be
        // compared too.
        v.animator->ClearTriggerLog();
        EventBus::OnVisitorAnimChanged.Raise(Anim::StandUp);  // lets the next photo pose through the filter
        EventBus::OnVisitorAnimChanged.Raise(Anim::Final_Presentation);
        std::vector<std::string> expected{"StandUp"};
        // A row without a pose still expects the StandUp raised above, so its list has one entry
        // instead of two.
        if (c.trigger) expected.push_back(c.trigger);
        EXPECT_EQ(Triggers(v.animator), expected);
    }
}

// No Answers component exists here, so both questions go unanswered and the request must end
// without any trigger.
TEST(VisitorAnimationSelector, WithNobodyToAskThePhotoPoseIsLeftAlone) {
    engine::testing::Harness h;
    Visitor v = MakeVisitor();
    EventBus::OnVisitorAnimChanged.Raise(Anim::Final_Presentation);
    EXPECT_TRUE(v.animator->triggerLog().empty());
}

TEST(VisitorAnimationSelector, TheVisitorWalksInThenSitsAndSettlesOnTheChair) {
    engine::testing::Harness h;
    Visitor v = MakeVisitor();
    h.Step();
    EventBus::OnVisitorAnimChanged.Raise(Anim::WalkToTable);
    h.Step(5);
    EXPECT_EQ(v.animator->currentStateName(), "WalkToTable");
    EventBus::OnVisitorAnimChanged.Raise(Anim::SitDown);
    // Only SitDown was requested; the time given here lets the Animator move on to SittingOnChair
    // by itself.
    h.RunSeconds(1.5);
    EXPECT_EQ(v.animator->currentStateName(), "SittingOnChair");
    // A disabled visitor no longer listens.
    v.selector->gameObject()->SetActive(false);
    EXPECT_EQ(EventBus::OnVisitorAnimChanged.subscriberCount(), 0u);
}

}  // namespace
