/*
 * Leads a tattoo through its colour layers, one at a time. The first layer is opened by a bus
 * event; counters then report their parts as painted, and the completed layer is closed and the
 * next one opened until the last ends the painting. The current layer index selects the mask,
 * counters, sketch and start position, so it has to change at a fixed point between closing and
 * opening. A table of reported parts keeps a part from counting twice, and a stall timer closes a
 * layer whose coverage has stopped growing.
 */
#include "game/stages/colour/TattooBeatAccuracy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Wait.h"
#include "engine/scene3d/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/stages/tattoo/Tattoo.h"

namespace {

void SetSpriteAlpha(engine::SpriteRenderer* s, float a) {
    if (!s) return;
    engine::Color c = s->color;
    c.a = a;
    s->color = c;
}

// The blink of a dotted sketch: up to 0.5 over 1.5 s; from 1.5 s on down to 0 over 0.75 s, then
// 0 to 0.75 and back for ever. Returns the delayed fade.
engine::Tween Blink(engine::SpriteRenderer* s) {
    engine::SceneTweens::SpriteFade(s, 0.5f, 1.5f);
    engine::Ref<engine::SpriteRenderer> ref = s;
    // The caller gets just this delayed fade. The first fade and the endless one must be stopped
    // through the sprite itself.
    return engine::SceneTweens::SpriteFade(s, 0.0f, 0.75f).SetDelay(1.5f).OnComplete([ref] {
        if (engine::SpriteRenderer* r = ref.get()) engine::SceneTweens::SpriteFade(r, 0.75f, 0.75f).SetLoops(-1, engine::LoopType::Yoyo);
    });
}

}  // namespace

void TattooBeatAccuracy::Awake() {
    // A negative count would turn into a huge size in the cast below.
    _amountPaintingLayer = std::max(0, _amountPaintingLayer);
    _reported.assign(static_cast<size_t>(_amountPaintingLayer), {});
    // The table has one flag per counter. A layer beyond the end of the counter list gets an empty
    // row, which later marks it as having no counter.
    for (int i = 0; i < _amountPaintingLayer; ++i)
        _reported[static_cast<size_t>(i)].assign(i < static_cast<int>(_paintingLayers.size()) ? _paintingLayers[static_cast<size_t>(i)].size() : 0, false);
    for (int i = 0; i < _amountPaintingLayer; ++i) BindCounters(i);
    // This subscription lasts from Awake to OnDestroy, so it also holds while the component is
    // disabled. It comes before the raise below so that this tattoo's own sketches answer it.
    EventBus::ShowHideAllInternalMask.Subscribe<&TattooBeatAccuracy::ShowHideAllInternalMask>(this);
    EventBus::ShowHideAllInternalMask.Raise(true);
}

void TattooBeatAccuracy::OnDestroy() {
    EventBus::ShowHideAllInternalMask.Unsubscribe<&TattooBeatAccuracy::ShowHideAllInternalMask>(this);
}

void TattooBeatAccuracy::OnEnable() {
    EventBus::OnInternalMaskEnabled.Subscribe<&TattooBeatAccuracy::EnableFirstInternalMask>(this);
    EventBus::OnStartPositionGetted.Subscribe<&TattooBeatAccuracy::GetStartPosition>(this);
    EventBus::OnPaintingTattooLayerCompleted.Subscribe<&TattooBeatAccuracy::ChangePaintedTattooLayer>(this);
    EventBus::OnColorDottedSketchActivityChanged.Subscribe<&TattooBeatAccuracy::ChangeColorLayerSketchActivity>(this);
    EventBus::OnLayerCounterEnabled.Subscribe<&TattooBeatAccuracy::EnablePaintingLayer>(this);
    EventBus::OnLayerCounterDisabled.Subscribe<&TattooBeatAccuracy::DisablePaintingLayer>(this);
    EventBus::OnSplatAreDrawn.Subscribe<&TattooBeatAccuracy::AddSplat>(this);
    EventBus::OnPaintingTattooMachineWorked.Subscribe<&TattooBeatAccuracy::PaintingStarted>(this);
    EventBus::OnPaintingTattooMachineDidntWorked.Subscribe<&TattooBeatAccuracy::PaintingStopped>(this);
}

void TattooBeatAccuracy::OnDisable() {
    EventBus::OnInternalMaskEnabled.Unsubscribe<&TattooBeatAccuracy::EnableFirstInternalMask>(this);
    EventBus::OnStartPositionGetted.Unsubscribe<&TattooBeatAccuracy::GetStartPosition>(this);
    EventBus::OnPaintingTattooLayerCompleted.Unsubscribe<&TattooBeatAccuracy::ChangePaintedTattooLayer>(this);
    EventBus::OnColorDottedSketchActivityChanged.Unsubscribe<&TattooBeatAccuracy::ChangeColorLayerSketchActivity>(this);
    EventBus::OnLayerCounterEnabled.Unsubscribe<&TattooBeatAccuracy::EnablePaintingLayer>(this);
    EventBus::OnLayerCounterDisabled.Unsubscribe<&TattooBeatAccuracy::DisablePaintingLayer>(this);
    EventBus::OnSplatAreDrawn.Unsubscribe<&TattooBeatAccuracy::AddSplat>(this);
    EventBus::OnPaintingTattooMachineWorked.Unsubscribe<&TattooBeatAccuracy::PaintingStarted>(this);
    EventBus::OnPaintingTattooMachineDidntWorked.Unsubscribe<&TattooBeatAccuracy::PaintingStopped>(this);
    // The stop event is no longer heard once unsubscribed, so painting is taken as over here;
    // otherwise the stall timer could run on after the component is enabled again.
    _painting = false;
}

void TattooBeatAccuracy::ShowHideAllInternalMask(bool a_show) {
    for (auto& ref : _colorLayerSketches) {
        engine::SpriteRenderer* s = ref.get();
        if (!s) continue;
        s->SetEnabled(a_show);
        // Shown sketches are a faint 0.2 and hidden ones are also set to 0, so a later fade of a
        // hidden sketch starts from nothing.
        SetSpriteAlpha(s, a_show ? 0.2f : 0.0f);
    }
}

engine::Vector3 TattooBeatAccuracy::GetStartPosition() {
    const int i = _currentPaintingLayer;
    // A layer without its own start position falls back to the tattoo's root. Stored positions are
    // local to that root and are turned into world points, which is what the machine expects.
    if (i < 0 || i >= static_cast<int>(_machineStartPositions.size())) return transform()->position();
    return transform()->TransformPoint(_machineStartPositions[static_cast<size_t>(i)]);
}

void TattooBeatAccuracy::EnableFirstInternalMask() {
    // The event may come again; a second opening would show the label and check the layer anew.
    if (_opened) return;
    _opened = true;
    if (_amountPaintingLayer <= 0) {
        engine::Log::Warning("Tattoo '{}' has no colour layers; the paint step ends without painting", gameObject()->name());
        StartCoroutine(FinishWithoutLayers());
        return;
    }
    const int i = _currentPaintingLayer;
    if (i < static_cast<int>(_internalMasks.size()))
        if (engine::PaintMask* m = _internalMasks[static_cast<size_t>(i)].get()) m->gameObject()->SetActive(true);
    EventBus::OnPaintLayerCounterShowed.Raise(_amountPaintingLayer);
    engine::Log::Info("Colour layer {} of {} opened", i + 1, _amountPaintingLayer);
    _stallTime = 0;
    // With -1 as the last share, even a share of 0 counts as growth in the first update, so the
    // stall time starts cleanly for the layer.
    _lastShare = -1;
    // Null means that the layer is to be tested; one with a usable mask and a counter stays open.
    CompleteUnpaintable(i, nullptr);
}

engine::Routine TattooBeatAccuracy::FinishWithoutLayers() {
    // Past the rest of the paint step's start, so that its end does not undo the finish.
    co_await engine::Wait(1.5);
    FinishPainting();
}

void TattooBeatAccuracy::EnablePaintingLayer() { SetCountersActive(_currentPaintingLayer, true); }
void TattooBeatAccuracy::DisablePaintingLayer() { SetCountersActive(_currentPaintingLayer, false); }
void TattooBeatAccuracy::AddSplat() { ++_amountSplat; }

void TattooBeatAccuracy::SetCountersActive(int layer, bool active) {
    if (layer < 0 || layer >= static_cast<int>(_paintingLayers.size())) return;
    for (auto& ref : _paintingLayers[static_cast<size_t>(layer)])
        if (engine::ChangeCounter* c = ref.get()) c->gameObject()->SetActive(active);
}

void TattooBeatAccuracy::BindCounters(int layer) {
    if (layer < 0 || layer >= static_cast<int>(_paintingLayers.size())) return;
    auto& counters = _paintingLayers[static_cast<size_t>(layer)];
    engine::Ref<TattooBeatAccuracy> self = this;
    for (size_t k = 0; k < counters.size(); ++k) {
        engine::ChangeCounter* c = counters[k].get();
        if (!c) continue;
        const int part = static_cast<int>(k);
        // Each callback carries its layer and part index, so a late report can be told from one of
        // the current layer. The counter keeps the callback, hence the Ref to this component.
        c->onThresholdReached = [self, layer, part] {
            if (TattooBeatAccuracy* s = self.get()) s->ReportLayerPart(layer, part);
        };
    }
}

float TattooBeatAccuracy::LayerShare(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_paintingLayers.size())) return 0;
    float sum = 0;
    int n = 0;
    // Missing counters are left out of both the sum and the count: shares of 0.4 and 0.8 beside an
    // empty entry give 0.6. A layer with no live counter has share 0.
    for (auto& ref : _paintingLayers[static_cast<size_t>(layer)])
        if (const engine::ChangeCounter* c = ref.get()) {
            sum += c->share();
            ++n;
        }
    return n ? sum / n : 0;
}

void TattooBeatAccuracy::ReportLayerPart(int layer, int part) {
    // Reports from another layer are dropped, for example from layer 0's counter once layer 1 is
    // current.
    if (_finished || layer != _currentPaintingLayer || !ValidLayer(layer)) return;
    auto& done = _reported[static_cast<size_t>(layer)];
    if (part < 0 || part >= static_cast<int>(done.size()) || done[static_cast<size_t>(part)]) return;
    // The flag is set before the report goes out, because the report can close this layer, open
    // the next and come back into this method.
    done[static_cast<size_t>(part)] = true;
    if (done.size() > 1) engine::Log::Info("Colour layer {} part {} painted", layer + 1, part + 1);
    if (Tattoo* t = GetComponent<Tattoo>()) t->ChangeTattooColorLayer();
    else EventBus::OnPaintingTattooLayerCompleted.Raise();  // a template without its contour component
}

// A layer with nothing to paint through (no mask, no counter) or one the brush cannot fill any
// further closes at once with what it has, so that the paint step always goes on.
void TattooBeatAccuracy::CompleteUnpaintable(int layer, const char* why) {
    if (!ValidLayer(layer)) return;
    const engine::PaintMask* mask =
        layer < static_cast<int>(_internalMasks.size()) ? _internalMasks[static_cast<size_t>(layer)].get() : nullptr;
    // A mask counts as usable if its object exists and it has a texture with some width.
    const bool noMask = !mask || !mask->texture() || mask->texture()->width() <= 0;
    const bool noCounter = _reported[static_cast<size_t>(layer)].empty();
    if (!why) {
        if (noMask) why = "has no usable mask";
        else if (noCounter) why = "has no counter";
        else return;
    }
    engine::Log::Warning("Colour layer {} {}; it closes with what was painted", layer + 1, why);
    // A layer with no counter is given one made-up part, since an empty row would make
    // ReportLayerPart reject index 0.
    const int parts = noCounter ? 1 : static_cast<int>(_reported[static_cast<size_t>(layer)].size());
    if (noCounter) _reported[static_cast<size_t>(layer)].assign(1, false);
    // Both parts of a double tattoo's layer report, so the template completes the layer once.
    const int calls = _isDoubleTattoo ? 2 : 1;
    for (int p = 0; p < parts; ++p) ReportLayerPart(layer, p);
    // The extra reports make up the number a double tattoo waits for. With no counter there is one
    // part and two calls, so one more report goes out; with two counters there are none.
    for (int extra = parts; extra < calls; ++extra)
        if (Tattoo* t = GetComponent<Tattoo>()) t->ChangeTattooColorLayer();
}

void TattooBeatAccuracy::Update() {
    // Time counts only while the machine is painting. A lifted finger pauses the stall time
    // without resetting it.
    if (!_opened || _finished || !_painting || !ValidLayer(_currentPaintingLayer)) return;
    const float share = LayerShare(_currentPaintingLayer);
    // The small margin keeps rounding noise in the average from passing as progress and resetting
    // the timer.
    if (share > _lastShare + 1e-6f) {
        _lastShare = share;
        _stallTime = 0;
        return;
    }
    _stallTime += engine::Time::deltaTime();
    if (_stallTime < _stallSeconds) return;
    _stallTime = -1e9f;  // once per layer
    engine::Log::Warning("Colour layer {} stays at {:.0f}% after {:.0f} s of painting", _currentPaintingLayer + 1,
                         share * 100, _stallSeconds);
    auto& done = _reported[static_cast<size_t>(_currentPaintingLayer)];
    // Parts that have already reported are passed over: if part 0 is done and part 1 is stuck,
    // just part 1 is reported here.
    for (size_t p = 0; p < done.size(); ++p)
        if (!done[p]) {
            engine::Log::Warning("Colour layer {} cannot reach its threshold; it closes with what the brush covered",
                                 _currentPaintingLayer + 1);
            ReportLayerPart(_currentPaintingLayer, static_cast<int>(p));
        }
}

void TattooBeatAccuracy::ChangeColorLayerSketchActivity(bool isActive) {
    if (isActive) {
        if (_currentPaintingLayer >= static_cast<int>(_colorLayerSketches.size())) return;
        engine::SpriteRenderer* s = _colorLayerSketches[static_cast<size_t>(_currentPaintingLayer)].get();
        // The sketch is remembered so that switching off reaches the one that was switched on,
        // whatever the layer index is by then.
        _currentColorLayerSketch = s;
        if (!s) return;
        s->SetEnabled(true);
        _tween = Blink(s);
        // In a double tattoo the second half's sketch is child 0 of the first and blinks along
        // with it.
        if (_isDoubleTattoo) {
            engine::Transform* t = s->transform();
            engine::SpriteRenderer* child =
                t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
            _childLayer = child;
            if (child) {
                child->SetEnabled(true);
                _childTween = Blink(child);
            }
        }
        return;
    }
    _tween.Kill();
    _tween = {};
    if (engine::SpriteRenderer* s = _currentColorLayerSketch.get()) {
        // Killing the stored tween is not enough: the fade in and the endless swing belong to the
        // sprite and would go on changing its alpha.
        engine::Tweens::Kill(s);
        s->SetEnabled(false);
    }
    if (_isDoubleTattoo) {
        _childTween.Kill();
        _childTween = {};
        if (engine::SpriteRenderer* c = _childLayer.get()) {
            engine::Tweens::Kill(c);
            c->SetEnabled(false);
        }
    }
}

void TattooBeatAccuracy::ChangePaintedTattooLayer() {
    if (_finished || !ValidLayer(_currentPaintingLayer)) return;
    const int i = _currentPaintingLayer;
    // Dragging and painting are stopped before the index moves, so that the machine is lifting off
    // when the next layer opens.
    EventBus::OnToolsMovementAllowed.Raise(false);
    EventBus::OnPaintingTattooMachineDidntWorked.Raise();
    EventBus::OnPaintingToolCanvasHided.Raise();
    SetCountersActive(i, false);
    EventBus::OnColorDottedSketchActivityChanged.Raise(false);
    engine::Log::Info("Colour layer {} of {} closed", i + 1, _amountPaintingLayer);
    // With three layers, index 2 gives 3 >= 3 and ends the painting. The index then stays on the
    // last layer, and that layer's mask is not switched off here.
    if (i + 1 >= _amountPaintingLayer) {
        FinishPainting();
        return;
    }
    EventBus::OnToolsMovementAreaActiveChanged.Raise(false);
    if (i < static_cast<int>(_internalMasks.size()))
        if (engine::PaintMask* m = _internalMasks[static_cast<size_t>(i)].get()) m->gameObject()->SetActive(false);
    ChangeColorLayerSketchActivity(false);
    // The old sketch is off by now and the new one comes on after the step, since both calls work
    // on the current layer.
    ++_currentPaintingLayer;
    const int n = _currentPaintingLayer;
    ChangeColorLayerSketchActivity(true);
    if (n < static_cast<int>(_internalMasks.size()))
        if (engine::PaintMask* m = _internalMasks[static_cast<size_t>(n)].get()) m->gameObject()->SetActive(true);
    // The machine answers this by asking for a start position, which is looked up by the current
    // index. Raised before the index moved, it would send the machine back to the layer just
    // closed.
    EventBus::OnPaintingTattooLayerChanged.Raise();
    SetCountersActive(n, true);
    EventBus::OnPaintLayerCounterNumberChanged.Raise();
    engine::Log::Info("Colour layer {} of {} opened", n + 1, _amountPaintingLayer);
    _stallTime = 0;
    _lastShare = -1;
    // This check comes last because it can close the new layer at once and re-enter this method,
    // so everything for the opening has to be done first. Several unpaintable layers in a row are
    // passed this way.
    CompleteUnpaintable(n, nullptr);
}

void TattooBeatAccuracy::FinishPainting() {
    // Both the last layer's end and the wait for a tattoo without layers lead here; the flag lets
    // the finish go out once and also stops later reports and stall checks.
    if (_finished) return;
    _finished = true;
    // The hesitation hint belongs to the painting: its timer ends with it, so that it cannot pop
    // up over the later stages.
    if (CombatGameMode::Exist()) CombatGameMode::I()->DisableTutoriaInfinityLooplTimer();
    engine::Log::Info("Colour layers painted");
    EventBus::OnTattooPaintingFinished.Raise();
    EventBus::OnPaintLayerCounterHided.Raise();
}
