/*
 * Drives the contour step of the tattoo stage through ContourScene and checks what the line, the
 * swipe windows and the events do. A test picks a design, usually one or two straight paths with
 * triggers along them, begins the stage, applies the ink, and then swipes in the windows or lets
 * them expire. The recorded events, the mistake count and the changed skin pixels show the
 * outcome. BeginStage must come before ApplyContourInk, as the machine first has to be waiting at
 * the start of a path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ContourTestSupport.h"
#include "game/stages/tattoo/Tattoo.h"

using contour_test::ContourScene;
using contour_test::TestDesign;
using contour_test::TestPath;
using engine::testing::Harness;
using engine::testing::SwipeDirection;

namespace {

DesignData::Trigger At(float t, const char* op, float width = 0) { return {t, op, width}; }

// Two straight paths: the first across the design, the second down from its end.
TestPath Across(std::vector<DesignData::Trigger> triggers) { return {{{100, 256}, {412, 256}}, std::move(triggers)}; }
// Starts at (412, 256), where Across ends. Without triggers it can serve as the last path, which
// ends the stage without a window; a path that has another one after it gets a transition window
// at its end even when it has no trigger.
TestPath Down(std::vector<DesignData::Trigger> triggers = {}) { return {{{412, 256}, {412, 60}}, std::move(triggers)}; }

// Keeps the order and the repeats and drops the names not listed in keep. Comparing the result
// with that same list therefore also fails when a listed event comes once too often.
std::vector<std::string> Only(const std::vector<std::pair<double, std::string>>& events, const std::vector<std::string>& keep) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (std::find(keep.begin(), keep.end(), e.second) != keep.end()) out.push_back(e.second);
    return out;
}

TEST(ContourStep, TriggersAlongAPathRaiseTheirEventsInPathOrderAndTheLastPathEndsTheStageOnce) {
    Harness h;
    ContourScene s(h);
    s.UseTestTattoo(1, TestDesign({Across({At(0.1f, "radius", 6), At(0.4f, "right"), At(0.7f, "left"), At(0.99f, "transition")}),
                                   Down()}));
    s.BeginStage();
    ASSERT_TRUE(s.machine().waitingForStart());
    s.ApplyContourInk();
    // One swipe for each trigger window, in path order. Each must close its window, or the next
    // RunUntilWindow would find the old timer still running and the wrong swipe would be made.
    for (SwipeDirection d : {SwipeDirection::Right, SwipeDirection::Left, SwipeDirection::Up}) {
        ASSERT_TRUE(s.RunUntilWindow());
        s.SwipeNow(d);
    }
    ASSERT_TRUE(h.RunUntil([&] { return s.Count("OnNextStageLoaded") > 0; }, 20.0));
    h.RunSeconds(2);

    const std::vector<std::string> expected = {
        "radius",
        "show MachineRightSwipe", "OnRotateTriggerDetected", "timer Right", "rotate good",
        "show MachineLeftSwipe", "OnRotateTriggerDetected", "timer Left", "rotate good",
        "show MachineTopSwipe", "OnTransitionTriggerDetected", "timer Up", "transition good",
        "OnTattooMachineHided", "OnNextStageLoaded"};
    EXPECT_EQ(Only(s.events, expected), expected);
    ASSERT_EQ(s.radii.size(), 1u);
    // The width is the design's, at the size the tattoo is laid at on the patch.
    const Tattoo* laid = s.stage().currentTattoo()->GetComponent<Tattoo>();
    EXPECT_LT(laid->_fit, 1.0f) << "the 0.16 wide test design is larger than the patch less its margin";
    // The radius is half the width of 6, scaled by the world size of 0.16 over 512 design units: 3
    // * 0.0003125 = 0.0009375, which the fit then reduces.
    EXPECT_NEAR(s.radii[0], 6 * 0.5f * 0.16f / 512 * laid->_fit, 1e-6);
    EXPECT_EQ(s.combat->mistakeCount(), 0);
    EXPECT_EQ(s.machine().pathsDrawn(), 2);
    EXPECT_TRUE(h.LogContains("Swipe window opened: Right"));
    EXPECT_TRUE(h.LogContains("Swipe window closed: Up good"));
}

struct SwipeCase {
    const char* name;
    const char* op;                 // the one trigger on the first path
    std::vector<std::pair<SwipeDirection, float>> swipes;  // made inside the window, in order
    bool succeeded;
    int mistakes;
};

class SwipeOutcome : public ::testing::TestWithParam<SwipeCase> {};

// The verdict is read once the window is over. Wrong swipes neither close the window nor count
// mistakes of their own; when it expires, a turn and a transition alike cost one mistake and one
// painted ink splat.
TEST_P(SwipeOutcome, AValidSwipeClosesTheWindowAndAnExpiredWindowCountsOneMistakeAndSpillsInk) {
    const SwipeCase c = GetParam();
    Harness h;
    ContourScene s(h);
    const bool transition = std::string(c.op) == "transition";
    if (transition) s.UseTestTattoo(2, TestDesign({Across({At(0.99f, c.op)}), Down()}));
    else s.UseTestTattoo(2, TestDesign({Across({At(0.5f, c.op)})}));
    s.BeginStage();
    s.ApplyContourInk();
    ASSERT_TRUE(s.RunUntilWindow());
    for (auto [dir, length] : c.swipes) {
        s.SwipeNow(dir, length);
        h.RunSeconds(0.1);
    }
    h.RunSeconds(3.5);  // past the window's end

    const std::vector<bool>& results = transition ? s.transitionResults : s.rotateResults;
    ASSERT_EQ(results.size(), 1u) << "one verdict per window";
    EXPECT_EQ(results[0], c.succeeded);
    EXPECT_EQ(s.combat->mistakeCount(), c.mistakes);
    EXPECT_EQ(s.Count("OnInkSplatPainted"), c.succeeded ? 0 : 1);
    // Only a failed turn counts a splat for the colour step; a failed transition does not.
    EXPECT_EQ(s.Count("OnSplatAreDrawn"), (!c.succeeded && !transition) ? 1 : 0);
    EXPECT_FALSE(s.objects.timer->running());
    EXPECT_TRUE(h.LogContains(c.succeeded ? "good" : "expired"));

    // Either way the contour goes on to its end and the stage ends.
    EXPECT_TRUE(h.RunUntil([&] { return s.Count("OnNextStageLoaded") == 1; }, 20.0));
}

// Three wrong swipes in one window still expect a single mistake. The lambda makes each case's
// name part of the test's name, so the names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Windows, SwipeOutcome,
    ::testing::Values(
        SwipeCase{"RightTurnSwipedRight", "right", {{SwipeDirection::Right, 300}}, true, 0},
        SwipeCase{"LeftTurnSwipedLeft", "left", {{SwipeDirection::Left, 300}}, true, 0},
        SwipeCase{"TransitionSwipedUp", "transition", {{SwipeDirection::Up, 300}}, true, 0},
        SwipeCase{"RightTurnLeftSwipeDoesNothingThenExpires", "right", {{SwipeDirection::Left, 150}}, false, 1},
        SwipeCase{"ManyWrongSwipesStillOneMistake", "left",
                  {{SwipeDirection::Right, 300}, {SwipeDirection::Up, 300}, {SwipeDirection::Down, 300}}, false, 1},
        SwipeCase{"TransitionSwipedSidewaysExpires", "transition", {{SwipeDirection::Right, 300}}, false, 1},
        SwipeCase{"NoSwipeAtATurnExpires", "right", {}, false, 1},
        SwipeCase{"NoSwipeAtATransitionExpires", "transition", {}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContourStep, AFailedTurnStopsTheLineForTheShakeAndTheLineResumesFromWhereTheMachineStopped) {
    Harness h;
    ContourScene s(h);
    s.UseTestTattoo(3, TestDesign({Across({At(0.4f, "right")})}));
    s.BeginStage();
    s.ApplyContourInk();
    ASSERT_TRUE(s.RunUntilWindow());
    ASSERT_TRUE(h.RunUntil([&] { return !s.objects.timer->running(); }, 4.0));  // expires
    const float stoppedAt = s.machine().follower()->percent();
    const int painted = s.PaintedPixels();
    h.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(s.machine().follower()->percent(), stoppedAt) << "no movement during the shake";
    EXPECT_EQ(s.PaintedPixels(), painted) << "no line during the shake";
    EXPECT_FALSE(s.machine()._toolPaintSphere->gameObject()->activeSelf());
    h.RunSeconds(0.5);
    EXPECT_TRUE(s.machine()._toolPaintSphere->gameObject()->activeSelf());
    EXPECT_GT(s.machine().follower()->percent(), stoppedAt);
    EXPECT_GT(s.PaintedPixels(), painted);
    EXPECT_EQ(s.combat->mistakeCount(), 1);
}

// The order matters: the window first slows the machine, the tap must lift that slow-down by the
// next step, and the correct swipe must then bring back 0.11 and not the speed from before the
// tap.
TEST(ContourStep, TheBoostTakesOneClickAndHoldsThroughATurnWindow) {
    Harness h;
    ContourScene s(h);
    s.UseTestTattoo(4, TestDesign({Across({At(0.3f, "left")})}));
    s.BeginStage();
    s.ApplyContourInk();
    ASSERT_TRUE(s.RunUntilWindow());
    h.RunSeconds(0.3);
    EXPECT_NEAR(s.machine().follower()->followSpeed(), s.machine()._slowSpeed, 1e-4);
    auto* button = s.objects.booster->gameObject()->GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(engine::ui::EventSystem::Tap(button));
    h.Step();
    EXPECT_FLOAT_EQ(s.machine().follower()->followSpeed(), 0.11f) << "the slow-down is gone at once";
    s.SwipeNow(SwipeDirection::Left);
    h.RunSeconds(0.6);
    EXPECT_NEAR(s.machine().follower()->followSpeed(), 0.11f, 1e-4) << "the turn's result restores the boosted speed";
    engine::ui::EventSystem::Tap(button);
    h.Step();
    EXPECT_EQ(h.LogCount("Speed booster used"), 1u) << "one click per level";
}

// What the stage does with a template it cannot use: it logs and goes on to the grading.
struct BadTattooCase {
    const char* name;
    std::vector<TestPath> paths;
    bool registered;
    const char* log;
    int windows;  // transition windows that open and are swiped
};

class BadTattoo : public ::testing::TestWithParam<BadTattooCase> {};

// BeginStage may return with the machine waiting or already hidden, and the ink is applied in both
// cases. A design that cannot be used must not cost the player a mistake.
TEST_P(BadTattoo, TheStageLogsAndGoesOnToTheNextStage) {
    const BadTattooCase c = GetParam();
    Harness h;
    ContourScene s(h);
    if (c.registered) s.UseTestTattoo(5, TestDesign(c.paths));
    else {
        s.pack = contour_test::kTestPack;
        s.number = 77;  // no template under that key
    }
    s.BeginStage();
    s.ApplyContourInk();
    for (int i = 0; i < c.windows; ++i) {
        ASSERT_TRUE(s.RunUntilWindow()) << "window " << i + 1;
        s.SwipeNow(SwipeDirection::Up);
    }
    EXPECT_TRUE(h.RunUntil([&] { return s.Count("OnNextStageLoaded") == 1; }, 30.0));
    EXPECT_TRUE(h.LogContains(c.log));
    EXPECT_EQ(s.combat->mistakeCount(), 0);
}

// The last two cases open one window each. In the first, the single-point path in the middle is
// passed over and Down follows; in the second, Across has no trigger and gets a window at its end.
// Down comes last and opens none.
INSTANTIATE_TEST_SUITE_P(
    Templates, BadTattoo,
    ::testing::Values(
        BadTattooCase{"MissingTemplate", {}, false, "failed to load", 0},
        BadTattooCase{"NoPaths", {}, true, "no contour path to draw", 0},
        BadTattooCase{"OnePointPathIsSkipped",
                      {Across({At(0.99f, "transition")}), {{{412, 256}}, {}}, Down()}, true, "fewer than two points", 1},
        BadTattooCase{"PathWithoutTransitionOpensOneAtItsEnd", {Across({}), Down()}, true,
                      "ends without a transition trigger", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContourStep, TheMachineDrawsTheContourOntoTheSkinOnlyWhileMoving) {
    Harness h;
    ContourScene s(h);
    s.pack = 1;
    s.number = 2;  // the content's nautical star: turns both ways and one transition
    s.BeginStage();
    ASSERT_TRUE(s.machine().waitingForStart());
    h.RunSeconds(1);
    EXPECT_EQ(s.PaintedPixels(), 0) << "nothing before the contour ink is applied";
    s.ApplyContourInk();
    // Stays -1 when no transition window comes, which makes the check for more than 500 pixels
    // fail.
    int paintedOnFirstPath = -1;
    // Ends when 10 s pass without a window. By then the last path may be finished and the next
    // stage already counted, in which case the wait after the loop has nothing left to wait for.
    while (s.RunUntilWindow(10.0)) {
        const auto d = s.objects.timer->currentDirection();
        // An Up window is the transition at the end of the first path, so the count taken here
        // covers that path alone.
        if (d == TimerForRotateTattooMachineDirection::Up) paintedOnFirstPath = s.PaintedPixels();
        s.SwipeNow(d == TimerForRotateTattooMachineDirection::Left    ? SwipeDirection::Left
                   : d == TimerForRotateTattooMachineDirection::Right ? SwipeDirection::Right
                                                                      : SwipeDirection::Up);
        h.RunSeconds(0.3);
    }
    EXPECT_TRUE(h.RunUntil([&] { return s.Count("OnNextStageLoaded") == 1; }, 20.0));
    EXPECT_EQ(s.combat->mistakeCount(), 0);
    EXPECT_EQ(s.machine().pathsDrawn(), 2);
    EXPECT_GT(paintedOnFirstPath, 500) << "a visible contour line";
    EXPECT_GT(s.PaintedPixels(), paintedOnFirstPath * 3 / 2) << "the second path is drawn too";
    // The line covers the outline (corners included) and nothing outside it: its share of the
    // outline's area, scaled from the outline picture onto the skin.
    const double outline = s.OutlineAreaOnSkin();
    // OutlineAreaOnSkin returns 0 when the tattoo, its mask or the surface is missing, and the
    // lower bound would then hold for any painted pixel.
    ASSERT_GT(outline, 0);
    // With an outline of 5000 skin pixels, the line has to cover more than 4000 and fewer than
    // 5500.
    EXPECT_GT(s.PaintedPixels(), 0.8 * outline);
    EXPECT_LT(s.PaintedPixels(), 1.1 * outline);
}

// The colour step answers for its layers; with it the contour finish opens the paint step, and
// the paint finish grades and ends the stage.
TEST(TattooStage, ContourFinishOpensThePaintStepAfterOneSecondAndThePaintFinishEndsTheStageAfter275) {
    Harness h;
    ContourScene s(h);
    // The handler does nothing: having it subscribed is enough for the contour finish to open the
    // paint step, while the tests above, without it, go on to the next stage.
    struct Listener {
        static void Layer(void*) {}
    } listener;
    EventBus::OnPaintingTattooLayerCompleted.SubscribeFunction(&listener, &Listener::Layer);
    s.UseTestTattoo(6, TestDesign({Across({})}));
    s.BeginStage();
    s.ApplyContourInk();
    // The machine hides at t + 0.25 and the masks change at t + 1.0 + 0.5 = t + 1.5, so the two
    // recorded times must lie 1.25 s apart.
    ASSERT_TRUE(h.RunUntil([&] { return s.Count("OnOutlineMaskDisabled") == 1; }, 10.0));
    // Step 1 of the finish raises at t, the machine hides at t + 0.25, the paint step's first
    // event comes at t + 1.0 and its masks change 0.5 s later.
    EXPECT_NEAR(s.TimeOf("OnOutlineMaskDisabled") - s.TimeOf("OnTattooMachineHided"), 1.25, 0.05);
    h.RunSeconds(1);
    EXPECT_EQ(s.Count("OnNextStageLoaded"), 0) << "the paint step holds the stage";
    const double finished = engine::Time::time();
    EventBus::OnTattooPaintingFinished.Raise();
    ASSERT_TRUE(h.RunUntil([&] { return s.Count("OnNextStageLoaded") == 1; }, 5.0));
    EXPECT_NEAR(s.TimeOf("OnNextStageLoaded") - finished, 2.75, 0.05);
    EventBus::OnPaintingTattooLayerCompleted.UnsubscribeFunction(&listener, &Listener::Layer);
}

}  // namespace

namespace {

// Initialize is called twice with no frame run in between, so the second call comes before the
// test has let the first load finish. BeginStage calls it once and could not show this.
TEST(TattooStage, AConfirmationRepeatedWhileTheTemplateLoadsLeavesOneTattoo) {
    Harness h;
    ContourScene s(h);
    s.UseTestTattoo(7, TestDesign({Across({})}));
    s.stage().Initialize();
    s.stage().Initialize();
    ASSERT_TRUE(h.RunUntil([&] { return s.stage().tattooLoaded(); }, 5.0));
    // Gives a second load time to finish, so that an extra tattoo would be there to count.
    h.RunSeconds(0.5);
    EXPECT_EQ(s.workPlace->GetComponentsInChildren<Tattoo>(true).size(), 1u);
}

}  // namespace
