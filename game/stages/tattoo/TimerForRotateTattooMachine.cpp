/*
 * Runs the time limit on one awaited swipe. While the component is enabled, one event opens a
 * window for a direction and another closes it. Opening starts a tween that fills that arrow's
 * outline, and the tween's completion is the timeout, so the picture and the clock cannot drift
 * apart. Every way out of a window passes through StopFilling; only the timeout counts a mistake
 * and raises a failed-swipe event.
 */
#include "game/stages/tattoo/TimerForRotateTattooMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EnumNames.h"
#include "game/core/EventBus.h"

void TimerForRotateTattooMachine::OnEnable() {
    EventBus::OnTimerForRotateTattooMachineEnabled.Subscribe<&TimerForRotateTattooMachine::Enable>(this);
    EventBus::OnTimerForRotateTattooMachineDisabled.Subscribe<&TimerForRotateTattooMachine::Disable>(this);
}

// Dropping the window here keeps its tween from timing out on a disabled component; no mistake is
// counted and no event raised.
void TimerForRotateTattooMachine::OnDisable() {
    EventBus::OnTimerForRotateTattooMachineEnabled.Unsubscribe<&TimerForRotateTattooMachine::Enable>(this);
    EventBus::OnTimerForRotateTattooMachineDisabled.Unsubscribe<&TimerForRotateTattooMachine::Disable>(this);
    StopFilling();
}

void TimerForRotateTattooMachine::Enable(Direction direction) {
    // One window at a time: a window still open is closed first (without a verdict), so its
    // tween cannot expire later and count a second mistake.
    if (_running) {
        engine::Log::Warning("Swipe window {} opened while {} was still open; the earlier one is dropped",
                             EnumName(direction), EnumName(_currentDirection));
        StopFilling();
    }
    // Set only after the StopFilling above, which still needs the earlier window's outline to
    // empty and hide it.
    _currentDirection = direction;
    switch (direction) {
        case Direction::Up: _currentFillingOutline = _upArrowFillingOutline; break;
        case Direction::Right: _currentFillingOutline = _rightArrowFillingOutline; break;
        case Direction::Left: _currentFillingOutline = _leftArrowFillingOutline; break;
    }
    _running = true;
    ShowArrow(true);
    engine::Log::Info("Swipe window opened: {}", EnumName(direction));
    engine::Ref<TimerForRotateTattooMachine> self = this;
    if (engine::ui::Image* outline = _currentFillingOutline.get()) {
        engine::Ref<engine::ui::Image> image = outline;
        // The fill runs from the image's present amount to 1. StopFilling puts it back to 0, so
        // the next window on the same arrow starts empty.
        _tween = engine::Tweens::To([image] { return image ? image->fillAmount() : 0.0f; },
                                    [image](float v) { if (image) image->SetFillAmount(v); }, 1.0f, _timerDuration);
    } else {
        // Without an outline the window still runs for its time.
        _tween = engine::Tweens::DelayedCall(_timerDuration, [] {});
    }
    _tween.SetTarget(this).OnComplete([self] { if (self) self->Expire(); });
}

// Also reached with no window open, hence the test of the outline. The direction is kept, because
// Disable and Expire still read it afterwards.
void TimerForRotateTattooMachine::StopFilling() {
    _tween.Kill();
    _running = false;
    if (engine::ui::Image* outline = _currentFillingOutline.get()) outline->SetFillAmount(0);
    ShowArrow(false);
}

void TimerForRotateTattooMachine::ShowArrow(bool on) {
    // The outline sits on its arrow's ghost, which is shown only while the window runs.
    engine::ui::Image* outline = _currentFillingOutline.get();
    // An outline placed directly under the timer has the timer's own object as parent; hiding that
    // would switch the timer off, so it is skipped.
    engine::Transform* parent = outline ? outline->transform()->parent() : nullptr;
    if (parent && parent != transform()) parent->gameObject()->SetActive(on);
}

void TimerForRotateTattooMachine::Disable() {
    // Read before StopFilling clears it, so that only a window that was really open is logged.
    const bool wasRunning = _running;
    StopFilling();
    EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::Any, false);
    if (wasRunning) engine::Log::Info("Swipe window closed: {} good", EnumName(_currentDirection));
}

void TimerForRotateTattooMachine::Expire() {
    if (!_running) return;
    // Closed before the events go out, so a window that a handler opens in answer is not shut
    // again here.
    StopFilling();
    EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::Any, false);
    engine::Log::Info("Swipe window closed: {} expired", EnumName(_currentDirection));
    if (ZelkoTools::AManager<CombatGameMode>::Exist()) ZelkoTools::AManager<CombatGameMode>::I()->IncreaseMistakeCount();
    if (_currentDirection == Direction::Up) EventBus::OnTransitionSwipeEnded.Raise(false);
    else EventBus::OnRotateSwipeEnded.Raise(false);
}
