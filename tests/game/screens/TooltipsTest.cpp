/*
 * Drives the gesture tooltips with simulated presses and swipes and checks what they announce on
 * the event bus. A tooltip is shown by raising OnTooltipActivityChanged; the harness then feeds
 * input, and the recorder holds the resulting events in order. An accepted swipe closes its
 * tooltip and raises a fixed sequence, while a rejected one raises nothing and leaves the tooltip
 * up. The tests also cover window scaling, presses that began before the tooltip appeared, and how
 * the selector tracks its current tooltip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/testing/Harness.h"
#include "game/core/EventBus.h"
#include "game/screens/ScreensInstall.h"
#include "game/screens/SwipeTooltip.h"
#include "ScreensTestSupport.h"

using engine::GameObject;
using engine::Vector2;
using engine::testing::SwipeDirection;
using screens_test::BusRecorder;
using T = TooltipSelectorType;

namespace {

class TooltipsTest : public ::testing::Test {
protected:
    // Member order matters: the harness comes before the objects built in it, and the canvas
    // before the tooltips installed on it. Destruction runs in reverse, so the recorder leaves the
    // bus first.
    engine::testing::Harness h;
    GameObject* canvas = screens_test::MakeCanvas();
    GestureTooltipObjects objects = InstallGestureTooltips(*canvas);
    BusRecorder bus;

    // Relies on the selector storing its tooltips in the order of the enum values.
    GameObject* tooltip(T type) { return objects.selector->_tooltips[static_cast<size_t>(type)].get(); }
    // Clearing comes last so that the "on" event raised here does not end up in the list compared
    // with the swipe's result.
    void Show(T type) {
        EventBus::OnTooltipActivityChanged.Raise(type, true);
        h.Step();
        bus.Clear();
    }
    static constexpr Vector2 kCentre{540, 960};
};

// What a valid swipe on each tooltip tells the others, in order.
const std::vector<std::string> kSketch = {"tooltip SketchTopSwipe off", "sketch removed", "emotion Good",
                                          "haptic Selection"};
const std::vector<std::string> kDirt = {"tooltip DirtDownSwipe off", "stage finished", "emotion Uhhh",
                                        "haptic Selection"};
// The three machine tooltips report the timer being disabled before their own hide event; the
// sketch and dirt ones do not touch the timer.
const std::vector<std::string> kTransition = {"timer off", "tooltip MachineTopSwipe off", "transition ok",
                                              "haptic Selection"};
const std::vector<std::string> kLeft = {"timer off", "tooltip MachineLeftSwipe off", "rotate ok", "camera left",
                                        "haptic Selection"};
const std::vector<std::string> kRight = {"timer off", "tooltip MachineRightSwipe off", "rotate ok", "camera right",
                                         "haptic Selection"};
const std::vector<std::string> kNothing = {};

TEST_F(TooltipsTest, EachSwipeTooltipAcceptsOnlyItsDirectionBeyondItsThreshold) {
    struct Case {
        T tooltip;
        SwipeDirection dir;
        float length;  // reference pixels
        const std::vector<std::string>* expected;
    };
    // Neighbouring lengths pin the limits: 250 fails and 251 passes for the sketch, 100 fails and
    // 101 passes for the machine's top swipe. The dirt rows just place its limit somewhere from
    // 200 up to below 400. Wrong directions use lengths that would pass in the right one, so that
    // direction alone explains the rejection.
    const Case cases[] = {
        {T::SketchTopSwipe, SwipeDirection::Up, 400, &kSketch},
        {T::SketchTopSwipe, SwipeDirection::Up, 250, &kNothing},  // strict
        {T::SketchTopSwipe, SwipeDirection::Up, 251, &kSketch},
        {T::SketchTopSwipe, SwipeDirection::Down, 400, &kNothing},
        {T::DirtDownSwipe, SwipeDirection::Down, 400, &kDirt},
        {T::DirtDownSwipe, SwipeDirection::Down, 200, &kNothing},
        {T::DirtDownSwipe, SwipeDirection::Up, 400, &kNothing},
        {T::MachineTopSwipe, SwipeDirection::Up, 101, &kTransition},
        {T::MachineTopSwipe, SwipeDirection::Up, 100, &kNothing},  // strict
        {T::MachineTopSwipe, SwipeDirection::Down, 300, &kNothing},
        {T::MachineTopSwipe, SwipeDirection::Right, 300, &kNothing},
        {T::MachineLeftSwipe, SwipeDirection::Left, 150, &kLeft},
        {T::MachineLeftSwipe, SwipeDirection::Right, 150, &kNothing},
        {T::MachineLeftSwipe, SwipeDirection::Left, 100, &kNothing},
        {T::MachineRightSwipe, SwipeDirection::Right, 101, &kRight},
        {T::MachineRightSwipe, SwipeDirection::Left, 150, &kNothing},  // a left swipe at a right turn
        {T::MachineRightSwipe, SwipeDirection::Up, 400, &kNothing},
    };
    for (const Case& c : cases) {
        Show(c.tooltip);
        h.Swipe(kCentre, c.dir, c.length);
        h.Step();
        EXPECT_EQ(bus.events, *c.expected) << EnumName(c.tooltip) << " swiped " << c.length;
        // A rejected swipe leaves the window open; an accepted one closed the tooltip.
        EXPECT_EQ(tooltip(c.tooltip)->activeSelf(), c.expected->empty()) << EnumName(c.tooltip);
        // Takes down a tooltip left up by a rejected swipe, so that it cannot judge the next
        // case's swipe.
        EventBus::OnTooltipActivityChanged.Raise(T::Any, false);
        h.Step();
    }
}

TEST_F(TooltipsTest, ThresholdsAreTheSameShareOfASmallerWindow) {
    engine::Screen::SetSize(540, 960);
    struct Case {
        float windowPixels;
        bool accepted;
    };
    // 100 reference pixels are 50 window pixels at half size.
    for (const Case c : {Case{50, false}, Case{51, true}}) {
        Show(T::MachineRightSwipe);
        h.Swipe({270, 480}, SwipeDirection::Right, c.windowPixels);
        // Compares two booleans: at 51 pixels the list must equal kRight, at 50 it must differ
        // from it.
        EXPECT_EQ(bus.events == kRight, c.accepted) << c.windowPixels;
        EventBus::OnTooltipActivityChanged.Raise(T::Any, false);
    }
    // The size is set through a static call and would outlast this test's body. EXPECT failures do
    // not end the test, so this line still runs after one.
    engine::Screen::SetSize(1080, 1920);
}

TEST_F(TooltipsTest, APressMadeBeforeTheTooltipIsShownIsNotJudgedFromTheCorner) {
    for (T type : {T::MachineRightSwipe, T::MachineTopSwipe}) {
        // The press comes before the tooltip is shown, so the tooltip has no starting point of its
        // own for this drag.
        h.Press(kCentre);
        h.Step();
        EventBus::OnTooltipActivityChanged.Raise(type, true);
        h.Step();
        bus.Clear();
        // From (540, 960) this is 360 to the right and 540 up, beyond the limit of 100 for both
        // kinds. The empty list therefore shows that the drag was ignored, not that it was too
        // short.
        h.Move({900, 1500});
        h.Step();
        h.Release({900, 1500});
        h.Step();
        EXPECT_TRUE(bus.events.empty()) << EnumName(type);
        EXPECT_TRUE(tooltip(type)->activeSelf()) << EnumName(type);
        // The next whole swipe is judged as usual.
        h.Swipe(kCentre, type == T::MachineTopSwipe ? SwipeDirection::Up : SwipeDirection::Right, 200);
        EXPECT_EQ(bus.events, type == T::MachineTopSwipe ? kTransition : kRight);
    }
}

TEST_F(TooltipsTest, AHiddenTooltipJudgesNoSwipeAndForgetsItsPress) {
    Show(T::MachineLeftSwipe);
    h.Press(kCentre);
    h.Step();
    // Hiding in the middle of a press must drop it; showing the tooltip again below must not bring
    // it back.
    EventBus::OnTooltipActivityChanged.Raise(T::Any, false);
    h.Step();
    EventBus::OnTooltipActivityChanged.Raise(T::MachineLeftSwipe, true);
    h.Step();
    bus.Clear();
    // 440 pixels left of the press, which would count as a valid left swipe if the old press were
    // still remembered.
    h.Release({100, 960});
    h.Step();
    EXPECT_TRUE(bus.events.empty());
    EXPECT_FALSE(objects.selector->_tooltips[2]->GetComponent<SwipeTooltip>()->pressSeen());

    EventBus::OnTooltipActivityChanged.Raise(T::Any, false);
    h.Step();
    bus.Clear();
    h.Swipe(kCentre, SwipeDirection::Left, 300);
    EXPECT_TRUE(bus.events.empty());
}

TEST_F(TooltipsTest, TwoTooltipsShownInARowStayUpAndAHideTakesOnlyTheSecond) {
    EventBus::OnTooltipActivityChanged.Raise(T::InfinitySign, true);
    EventBus::OnTooltipActivityChanged.Raise(T::MachineTopSwipe, true);
    // No frame is run after the raises, so showing and hiding must take effect inside the raise
    // itself.
    EXPECT_TRUE(tooltip(T::InfinitySign)->activeSelf());
    EXPECT_TRUE(tooltip(T::MachineTopSwipe)->activeSelf());
    // The kind named by a hide does not matter: the current tooltip goes.
    EventBus::OnTooltipActivityChanged.Raise(T::DirtDownSwipe, false);
    EXPECT_TRUE(tooltip(T::InfinitySign)->activeSelf());
    EXPECT_FALSE(tooltip(T::MachineTopSwipe)->activeSelf());
    EXPECT_TRUE(h.LogContains("Tooltip shown: MachineTopSwipe"));
    EXPECT_TRUE(h.LogContains("Tooltip hidden: MachineTopSwipe"));
    // Showing `Any` is no tooltip: logged, nothing changes.
    EventBus::OnTooltipActivityChanged.Raise(T::Any, true);
    EXPECT_TRUE(h.LogContains("No tooltip of kind Any to show"));
    // Hiding does not clear the current tooltip: it still points at the hidden MachineTopSwipe,
    // and the failed request for Any leaves it there.
    EXPECT_EQ(objects.selector->currentTooltip(), tooltip(T::MachineTopSwipe));
}

}  // namespace
