/*
 * Keeps the layer label in step with the paint step through three bus events: one sets the total
 * and pops the label up, one advances the number with a pulse, and one shrinks it away. The
 * current number starts at 1 and just goes up, so an instance counts a single run.
 */
#include "game/stages/colour/PaintLayersCounter.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventBus.h"

void PaintLayersCounter::Awake() {
    _rectTransform = GetComponent<engine::ui::RectTransform>();
    if (transform()->childCount() > 0) _amountStencilLayersText = transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>();
}

void PaintLayersCounter::OnEnable() {
    EventBus::OnPaintLayerCounterShowed.Subscribe<&PaintLayersCounter::Show>(this);
    EventBus::OnPaintLayerCounterNumberChanged.Subscribe<&PaintLayersCounter::ChangeNumberLayer>(this);
    EventBus::OnPaintLayerCounterHided.Subscribe<&PaintLayersCounter::Hide>(this);
}

void PaintLayersCounter::OnDisable() {
    EventBus::OnPaintLayerCounterShowed.Unsubscribe<&PaintLayersCounter::Show>(this);
    EventBus::OnPaintLayerCounterNumberChanged.Unsubscribe<&PaintLayersCounter::ChangeNumberLayer>(this);
    EventBus::OnPaintLayerCounterHided.Unsubscribe<&PaintLayersCounter::Hide>(this);
}

void PaintLayersCounter::SetLabel() {
    if (engine::ui::Text* t = _amountStencilLayersText.get())
        t->SetText(std::to_string(_currentLayer) + "/" + std::to_string(_amountLayers));
}

void PaintLayersCounter::Show(int amountLayers) {
    _amountLayers = amountLayers;
    SetLabel();
    // The second scaling starts later from a callback, so it goes through a Ref that is tested
    // first, not through a bare this.
    engine::Ref<PaintLayersCounter> self = this;
    engine::TransformTweens::Scale(transform(), 1.1f, 0.25f).OnComplete([self] {
        if (self) engine::TransformTweens::Scale(self->transform(), 1.0f, 0.1f);
    });
}

void PaintLayersCounter::ChangeNumberLayer() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    // The number rises at once, but the text follows when the shrink back ends: 0.15 s of delay
    // plus 0.1 s, so "1/3" turns into "2/3" after about 0.25 s.
    ++_currentLayer;
    engine::TransformTweens::Scale(transform(), 1.25f, 0.15f);
    engine::Ref<PaintLayersCounter> self = this;
    engine::TransformTweens::Scale(transform(), 1.0f, 0.1f).SetDelay(0.15f).OnComplete([self] {
        if (self) self->SetLabel();
    });
}

void PaintLayersCounter::Hide() { engine::TransformTweens::Scale(transform(), 0.0f, 0.1f); }
