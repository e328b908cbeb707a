#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

// A scroll arrow of the ink bar: a press scrolls the bar a page (gliding over a second), held it
// scrolls a page again every `_scrollFrequency` seconds; it shrinks away at its end of the bar.
class InksBarArrow : public engine::Component,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler {
public:
    enum class ScrollButtonDirection : int { Left = 0, Right = 1 };

    InksBarArrow() = default;
    InksBarArrow(const InksBarArrow& o);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

    // One page towards this arrow's side, gliding over one second.
    void ScrollContent();
    // The glide's target from the scrollbar's value and handle size (a page), rounded to 2
    // decimals and kept in 0..1.
    static float ScrollTarget(float value, float handleSize, float signedStep);

    float signedStepSize() const { return _signedStepSize; }
    bool gliding() const { return _glide.IsRunning(); }

    // Scene settings.
    engine::Ref<engine::ui::Scrollbar> _scrollbar;
    engine::Ref<engine::ui::ScrollRect> _scrollRect;
    ScrollButtonDirection _direction = ScrollButtonDirection::Right;
    int _stepSize = 1;
    int _scrollFrequency = 1;

private:
    engine::Routine Repeat();
    engine::Routine Glide(float start, float target);
    void StopGlide();
    void CheckBorder(float horizontalPosition);

    float _signedStepSize = 1;
    engine::RoutineHandle _glide, _repeat;
    engine::Tween _scaleTween;
    float _scaleTarget = 1;
    int _listener = 0;
};
