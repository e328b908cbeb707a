/*
 * Moves a scrollbar page by page while a pointer holds the arrow, and shrinks the arrow away at
 * its end of the bar. A press moves one page at once and starts Repeat, which asks for another
 * after each wait. Both go through ScrollContent, which drops the glide under way and starts a new
 * one from wherever the bar stands. Separately, the scroll view's change event feeds CheckBorder,
 * which scales the arrow.
 */
#include "game/stages/ink/InksBarArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

InksBarArrow::InksBarArrow(const InksBarArrow& o)
    : engine::Component(o), _scrollbar(o._scrollbar), _scrollRect(o._scrollRect), _direction(o._direction),
      _stepSize(o._stepSize), _scrollFrequency(o._scrollFrequency) {}

void InksBarArrow::Awake() {
    _signedStepSize = _direction == ScrollButtonDirection::Right ? float(_stepSize) : -float(_stepSize * _stepSize);
}

void InksBarArrow::OnEnable() {
    if (engine::ui::ScrollRect* scroll = _scrollRect.get()) {
        // The callback holds a Ref and looks it up on each call, so a scroll event after the arrow
        // is gone does nothing.
        _listener = scroll->onValueChanged.AddListener([self = engine::Ref<InksBarArrow>(this)](engine::Vector2 p) {
            if (InksBarArrow* a = self.get()) a->CheckBorder(p.x);
        });
        // Start in the right state: at the left end the left arrow is already away.
        CheckBorder(scroll->horizontalNormalizedPosition());
    }
}

void InksBarArrow::OnDisable() {
    if (engine::ui::ScrollRect* scroll = _scrollRect.get(); scroll && _listener) scroll->onValueChanged.RemoveListener(_listener);
    _listener = 0;
    _scaleTween.Kill();
    engine::Tweens::Kill(transform());
    _glide = {};
    _repeat = {};
}

void InksBarArrow::OnPointerDown(engine::ui::PointerEventData&) {
    ScrollContent();
    if (_repeat.IsRunning()) StopCoroutine(_repeat);
    _repeat = StartCoroutine(Repeat());
}

void InksBarArrow::OnPointerUp(engine::ui::PointerEventData&) {
    // The page under way is finished: stopping the glide too would leave a quick tap moving the
    // bar by a few pixels, and the bar resting between pages.
    if (_repeat.IsRunning()) StopCoroutine(_repeat);
    _repeat = {};
}

engine::Routine InksBarArrow::Repeat() {
    // At least one second: a zero or negative setting would leave the loop paging without a pause.
    const double every = std::max(1, _scrollFrequency);
    while (true) {
        co_await engine::Wait(every);
        ScrollContent();
    }
}

float InksBarArrow::ScrollTarget(float value, float handleSize, float signedStep) {
    // With value 0.5, handle 0.3 and step -1 the target is 0.2; from 0.9 with step 1 it comes to
    // 1.2 and is cut to 1.
    const float target = std::round((value + signedStep * handleSize) * 100.0f) / 100.0f;
    return std::clamp(target, 0.0f, 1.0f);
}

void InksBarArrow::ScrollContent() {
    // Stopped before the value is read, so that two glides can't write the bar in turn.
    StopGlide();
    engine::ui::Scrollbar* bar = _scrollbar.get();
    if (!bar) return;
    const float start = bar->value();
    const float target = ScrollTarget(start, bar->size(), _signedStepSize);
    if (target == start) return;  // at the end already: nothing moves
    _glide = StartCoroutine(Glide(start, target));
}

void InksBarArrow::StopGlide() {
    if (_glide.IsRunning()) StopCoroutine(_glide);
    _glide = {};
}

engine::Routine InksBarArrow::Glide(float start, float target) {
    // One second whatever the distance, written at the end of each frame.
    float t = 0;
    // The frame that takes t past 1 still writes, with t clamped, so the bar ends on the target.
    while (t <= 1) {
        co_await engine::EndOfFrame();
        t += engine::Time::deltaTime();
        if (engine::ui::Scrollbar* bar = _scrollbar.get()) bar->SetValue(start + std::clamp(t, 0.0f, 1.0f) * (target - start));
    }
}

void InksBarArrow::CheckBorder(float x) {
    const bool away = _direction == ScrollButtonDirection::Left ? x <= 0.01f : x >= 0.99f;
    const float scale = away ? 0.0f : 1.0f;
    // While a tween runs its goal is compared, otherwise the real scale; without this, scroll
    // events would keep restarting the 0.1 s tween.
    if (_scaleTween.IsActive() ? _scaleTarget == scale : transform()->localScale().x == scale) return;
    _scaleTween.Kill();
    _scaleTarget = scale;
    _scaleTween = engine::TransformTweens::Scale(transform(), scale, 0.1f);
}
