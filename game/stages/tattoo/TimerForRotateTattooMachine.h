#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/stages/tattoo/TimerForRotateTattooMachineDirection.h"

// The swipe window's clock: fills the arrow outline of the awaited swipe over the window and, if
// the window runs out, counts the level's mistake and reports the swipe as failed.
class TimerForRotateTattooMachine : public engine::Component {
public:
    using Direction = TimerForRotateTattooMachineDirection;

    TimerForRotateTattooMachine() = default;
    TimerForRotateTattooMachine(const TimerForRotateTattooMachine& o)
        : engine::Component(o), _leftArrowFillingOutline(o._leftArrowFillingOutline),
          _rightArrowFillingOutline(o._rightArrowFillingOutline), _upArrowFillingOutline(o._upArrowFillingOutline),
          _timerDuration(o._timerDuration) {}

    void OnEnable() override;
    void OnDisable() override;

    void Enable(Direction direction);
    void Disable();

    bool running() const { return _running; }
    Direction currentDirection() const { return _currentDirection; }
    engine::ui::Image* currentFillingOutline() const { return _currentFillingOutline.get(); }

    // Scene settings.
    engine::Ref<engine::ui::Image> _leftArrowFillingOutline;
    engine::Ref<engine::ui::Image> _rightArrowFillingOutline;
    engine::Ref<engine::ui::Image> _upArrowFillingOutline;
    float _timerDuration = 3;

private:
    void Expire();
    void StopFilling();
    void ShowArrow(bool on);

    engine::Ref<engine::ui::Image> _currentFillingOutline;
    Direction _currentDirection = Direction::Left;
    engine::Tween _tween;
    bool _running = false;
};
