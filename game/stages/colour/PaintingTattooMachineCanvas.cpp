/*
 * Turns a press and a release on the drag area into the start and stop of painting. A press runs a
 * short fill, whose completion starts the machine and then allows dragging; a release cancels the
 * fill and takes both back. The shadow's blink runs beside this with its own flag and tween.
 * Presses and releases are ignored while the machine model is missing or inactive.
 */
#include "game/stages/colour/PaintingTattooMachineCanvas.h"

#include "engine/core/Transform.h"
#include "engine/scene3d/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"

namespace {
// Gives null for a null parent or a missing child, so the lookups in Awake can walk down a
// hierarchy that is incomplete.
engine::GameObject* ChildObject(engine::Transform* t, size_t i) {
    return t && t->childCount() > i ? t->GetChild(i)->gameObject() : nullptr;
}
}  // namespace

void PaintingTattooMachineCanvas::Awake() {
    _toolModel = ChildObject(transform(), 0);
    engine::GameObject* canvas = ChildObject(transform(), 1);
    _canvas = canvas;
    if (!canvas) return;
    if (engine::GameObject* shadow = ChildObject(canvas->transform(), 1)) _shadowImage = shadow->GetComponent<engine::SpriteRenderer>();
    if (engine::GameObject* fills = ChildObject(canvas->transform(), 0)) {
        if (engine::GameObject* b = ChildObject(fills->transform(), 0)) _backgroundFillImage = b->GetComponent<engine::ui::Image>();
        if (engine::GameObject* f = ChildObject(fills->transform(), 1)) _fillImage = f->GetComponent<engine::ui::Image>();
    }
}

void PaintingTattooMachineCanvas::OnEnable() {
    EventBus::OnPaintingToolCanvasShowed.Subscribe<&PaintingTattooMachineCanvas::ShowSlider>(this);
    EventBus::OnPaintingToolCanvasHided.Subscribe<&PaintingTattooMachineCanvas::HideSlider>(this);
}

void PaintingTattooMachineCanvas::OnDisable() {
    EventBus::OnPaintingToolCanvasShowed.Unsubscribe<&PaintingTattooMachineCanvas::ShowSlider>(this);
    EventBus::OnPaintingToolCanvasHided.Unsubscribe<&PaintingTattooMachineCanvas::HideSlider>(this);
}

void PaintingTattooMachineCanvas::ShowSlider() {
    engine::GameObject* model = _toolModel.get();
    if (!model || !model->activeSelf()) return;
    EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::InfinitySign, false);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Painting);
    ShadowBlinking(true);
    auto done = [] {
        EventBus::OnPaintingTattooMachineWorked.Raise();
        EventBus::OnToolsMovementAllowed.Raise(true);
    };
    // An earlier fill is dropped before a new one starts, or its completion could start painting a
    // second time.
    _fillTween.Kill();
    if (engine::ui::Image* fill = _fillImage.get()) {
        _fillTween = engine::ui::UiTweens::FillAmount(fill, 1.0f, _pressingTime).OnComplete(done);
    } else {
        // Without its fill picture the control starts at once after the same pause.
        _fillTween = engine::Tweens::DelayedCall(_pressingTime, done).SetTarget(this);
    }
}

void PaintingTattooMachineCanvas::HideSlider() {
    engine::GameObject* model = _toolModel.get();
    if (!model || !model->activeSelf()) return;
    EventBus::OnToolsMovementAllowed.Raise(false);
    EventBus::OnPaintingTattooMachineDidntWorked.Raise();
    // After a release shorter than the pressing time the fill is still running. Left alive, it
    // would start painting with no finger down.
    _fillTween.Kill();
    if (engine::ui::Image* fill = _fillImage.get()) {
        engine::Tweens::Kill(fill);
        fill->SetFillAmount(0);
        fill->SetEnabled(false);
    }
    ShadowBlinking(false);
    if (engine::ui::Image* b = _backgroundFillImage.get()) b->SetEnabled(false);
}

void PaintingTattooMachineCanvas::ShadowBlinking(bool isEnable) {
    // The flag also makes a second start act as a stop. Start sets it, so the first press after
    // that ends the blink and settles the shadow at alpha 0.5; with the flag cleared, the next
    // press begins a new blink.
    engine::SpriteRenderer* shadow = _shadowImage.get();
    // The blink tween "exists" from its start until it is forgotten here, finished or not.
    if (_blinking || !isEnable) {
        _blinking = false;
        _tween.Kill();
        _tween = {};
        if (!shadow) return;
        // The endless fade is started inside a completion and is not held in the stored tween, so
        // it has to be killed through its target.
        engine::Tweens::Kill(shadow);
        engine::SceneTweens::SpriteFade(shadow, 0.5f, 0.01f);
        return;
    }
    if (!shadow) return;
    engine::Ref<engine::SpriteRenderer> ref = shadow;
    _blinking = true;
    // The shadow first rises to full alpha in 0.5 s, then swings between 1 and 0.25, half a second
    // each way.
    _tween = engine::SceneTweens::SpriteFade(shadow, 1.0f, 0.5f).OnComplete([ref] {
        if (engine::SpriteRenderer* s = ref.get()) engine::SceneTweens::SpriteFade(s, 0.25f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    });
}
