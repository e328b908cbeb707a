/*
 * Keeps a scroll position and shows it by setting the handle's anchors along the track. Drags and
 * outside calls go through Set, which limits the value, stores it, redraws and only then notifies,
 * so listeners already read the new value.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    // Five steps lie 0.25 apart: 0.3 becomes round(1.2) / 4 = 0.25.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    if (std::isnan(s)) return;
    _size = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The handle travels only the part of the track it does not cover: value 0.25 and size 0.2
    // give anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float start = _value * (1 - _size);
    if (reverse) start = 1 - _size - start;
    Vector2 mn = h->anchorMin(), mx = h->anchorMax();
    if (vertical) {
        mn.y = start;
        mx.y = start + _size;
    } else {
        mn.x = start;
        mx.x = start + _size;
    }
    h->SetAnchors(mn, mx);
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Track length in screen pixels: how far the handle can travel.
    Rect sr = rt->screenRect();
    float travel = (vertical ? sr.height : sr.width) * (1 - _size);
    // A handle as long as the track cannot move, and the division below needs a positive length.
    if (travel <= 0) return;
    float d = (vertical ? e.delta.y : e.delta.x) / travel;
    SetValue(_value + (reverse ? -d : d));
}

}  // namespace engine::ui
