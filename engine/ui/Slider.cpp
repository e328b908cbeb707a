/*
 * Turns a pointer position into a value within a range and shows it through the anchors of an
 * optional fill and handle. A press or drag becomes a 0..1 fraction of the track, then a value,
 * and passes through Set, which limits, stores, redraws and notifies last.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    _min = min;
    _max = max;
    // Fits the current value into the new range and redraws; listeners hear of it only if the
    // value changes.
    Set(_value, true);
}

float Slider::Clamp(float v) const {
    // The range may run backwards, with min above max, but std::clamp needs its bounds in order.
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    v = Clamp(v);
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range has no fraction to show, and dividing by it would fail.
    if (std::fabs(_max - _min) < 1e-9f) return 0;
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    SetValue(_min + (_max - _min) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto along = [&](Vector2 v, float a) {
        if (axis == 0) v.x = a;
        else v.y = a;
        return v;
    };
    if (RectTransform* f = fillRect.get()) {
        Vector2 mn = f->anchorMin(), mx = f->anchorMax();
        // A reversed fill grows from the far end: at t = 0.25 it spans 0.75 to 1.
        if (reverse) f->SetAnchors(along(mn, 1 - t), along(mx, 1));
        else f->SetAnchors(along(mn, 0), along(mx, t));
    }
    if (RectTransform* h = handleRect.get()) {
        float a = reverse ? 1 - t : t;
        // Both anchors meet at one point along the axis, so the handle keeps its own length there.
        h->SetAnchors(along(h->anchorMin(), a), along(h->anchorMax(), a));
    }
}

void Slider::FromPointer(Vector2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    // The track is the handle's parent when there is one, else the slider itself.
    RectTransform* track = rt;
    if (RectTransform* h = handleRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) track = p;
    Vector3 lp = track->InverseTransformPoint(Vector3{screen.x, screen.y, 0});
    Rect r = track->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // Measured from the track's lower or left edge: with x from -100 and width 200, a local x of
    // 50 gives 0.75, or 0.25 from right to left. A track without length gives 0 before reversal.
    float t = vertical ? (r.height > 0 ? (lp.y - r.y) / r.height : 0) : (r.width > 0 ? (lp.x - r.x) / r.width : 0);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The value jumps to the pressed point at once, without waiting for a drag.
    if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}

}  // namespace engine::ui
