/*
 * Pairs a press of button 0 with its release and turns the two into game events when they form a
 * long enough swipe in the configured direction. Update keeps the press point and, on release,
 * hands the end point to SwipeCalculate, both already in reference pixels. An accepted swipe asks
 * over the event bus for the tooltip to be hidden and announces its effect; a rejected one raises
 * nothing, so the player can simply try again.
 */
#include "game/screens/SwipeTooltip.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/core/EventBus.h"

// Scales each axis on its own: in a 540 x 960 window the point (270, 240) becomes (540, 480).
engine::Vector2 SwipeTooltip::ToReference(engine::Vector2 screen) {
    return {screen.x * REFERENCE_WIDTH / static_cast<float>(engine::Screen::width()),
            screen.y * REFERENCE_HEIGHT / static_cast<float>(engine::Screen::height())};
}

void SwipeTooltip::Update() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0)) {
        _touchPosition = ToReference(Input::mousePosition());
        _pressSeen = true;
    } else if (Input::GetMouseButtonUp(0)) {
        if (_pressSeen) {
            SwipeCalculate(ToReference(Input::mousePosition()));
        } else {
            engine::Log::Debug("Swipe ignored on {}: it began before the tooltip was shown", gameObject()->name());
        }
        _touchPosition = {0, 0};
        _pressSeen = false;
    }
}

// Forgets a press in progress, so that a release after the tooltip is shown again is not paired
// with a press from before it was hidden.
void SwipeTooltip::OnDisable() {
    _touchPosition = {0, 0};
    _pressSeen = false;
}

void SwipeTooltip::SwipeCalculate(engine::Vector2 release) {
    // Everything derived from the press is read into locals before any event is raised: hiding the
    // tooltip can run OnDisable, which zeroes _touchPosition in the middle of this method.
    const float dy = std::fabs(_touchPosition.y - release.y);
    const float dx = std::fabs(_touchPosition.x - release.x);
    const bool above = release.y > _touchPosition.y, below = release.y < _touchPosition.y;
    const bool leftOf = release.x < _touchPosition.x, rightOf = release.x > _touchPosition.x;

    // Only the vertical distance counts here, whatever the sideways drift: a press at (500, 400)
    // released at (560, 700) gives dy = 300, over 250 and upward, so a RemoveSketch tooltip set to
    // Top accepts it.
    if ((_purpose == Purpose::RemoveSketch || _purpose == Purpose::RemoveDirt) && dy > LONG_SWIPE) {
        if (_swipeDirection == SwipeDirection::Down && below && _purpose == Purpose::RemoveDirt) {
            engine::Log::Info("Swipe accepted: DirtDownSwipe");
            EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::DirtDownSwipe, false);
            EventBus::OnStageFinished.Raise();
            EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Uhhh);
            EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
        }
        if (_swipeDirection == SwipeDirection::Top && above && _purpose == Purpose::RemoveSketch) {
            engine::Log::Info("Swipe accepted: SketchTopSwipe");
            EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::SketchTopSwipe, false);
            EventBus::OnSketchRemoved.Raise();
            EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Good);
            EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
        }
    }
    if (dy > SHORT_SWIPE && _purpose == Purpose::TransitionTattooMachine && _swipeDirection == SwipeDirection::Top &&
        above) {
        engine::Log::Info("Swipe accepted: MachineTopSwipe");
        EventBus::OnTimerForRotateTattooMachineDisabled.Raise();
        EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::MachineTopSwipe, false);
        EventBus::OnTransitionSwipeEnded.Raise(true);
        EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    }
    // Turns look at the horizontal distance alone: from x = 600 to x = 480 dx is 120, over 100,
    // and leftOf holds, so a tooltip set to Left accepts it and one set to Right does not.
    if (dx > SHORT_SWIPE && _purpose == Purpose::RotateTattooMachine) {
        if (_swipeDirection == SwipeDirection::Left && leftOf) {
            engine::Log::Info("Swipe accepted: MachineLeftSwipe");
            EventBus::OnTimerForRotateTattooMachineDisabled.Raise();
            EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::MachineLeftSwipe, false);
            EventBus::OnRotateSwipeEnded.Raise(true);
            EventBus::OnCameraLeftTurned.Raise();
            EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
        }
        if (_swipeDirection == SwipeDirection::Right && rightOf) {
            engine::Log::Info("Swipe accepted: MachineRightSwipe");
            EventBus::OnTimerForRotateTattooMachineDisabled.Raise();
            EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::MachineRightSwipe, false);
            EventBus::OnRotateSwipeEnded.Raise(true);
            EventBus::OnCameraRightTurned.Raise();
            EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
        }
    }
    _touchPosition = {0, 0};
}
