/*
 * Scrolls a content rectangle behind a viewport by dragging, gliding, springing back or moving a
 * scrollbar. GetBounds measures both rectangles in the viewport's local space, Overshoot turns
 * them into the shift that brings the content back inside, and MoveContentBy applies a shift.
 * During a drag, OnDrag moves the content and LateUpdate samples its speed; after release,
 * LateUpdate spends that velocity. Bounds are a snapshot, so they are measured again after a move
 * before anything is corrected. Notify brings the scrollbars up to date before telling listeners,
 * and a bar moved by the user comes back through OnScrollbar to SetNormalized.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine::ui {

namespace {

// Critically damped approach to `target` taking about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when elasticity is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The step reached or passed the target, so it lands exactly there and drops its speed instead
    // of swinging to the other side.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int a, float f) { (a == 0 ? v.x : v.y) = f; }

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// Fails when the view or the content is missing, and callers then leave everything as it is. The
// content's corners pass through world space, so its box is right even when it is scaled or nested
// differently from the viewport.
bool ScrollRect::GetBounds(Bounds& b) const {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c) return false;
    b.view = v->rect();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Matrix4x4 inv = v->worldToLocalMatrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& w : corners) {
        Vector3 p = inv.MultiplyPoint3x4(w);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    b.content = {x0, y0, x1 - x0, y1 - y0};
    return std::isfinite(x0) && std::isfinite(y0);
}

// The result is a correction, not a distance: adding it to the content's position puts the content
// back. With the view starting at 0 and longer content starting at 30, d.x is -30. Axes that do
// not scroll stay at zero.
Vector2 ScrollRect::Overshoot(const Bounds& b) const {
    Vector2 d;
    if (horizontal) {
        if (b.content.width <= b.view.width) d.x = b.view.xMin() - b.content.xMin();  // short: keep it at the start
        else if (b.content.xMin() > b.view.xMin()) d.x = b.view.xMin() - b.content.xMin();
        else if (b.content.xMax() < b.view.xMax()) d.x = b.view.xMax() - b.content.xMax();
    }
    if (vertical) {
        if (b.content.height <= b.view.height) d.y = b.view.yMax() - b.content.yMax();  // short: keep it at the top
        else if (b.content.yMin() > b.view.yMin()) d.y = b.view.yMin() - b.content.yMin();
        else if (b.content.yMax() < b.view.yMax()) d.y = b.view.yMax() - b.content.yMax();
    }
    return d;
}

void ScrollRect::MoveContentBy(Vector2 local) {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c || (local.x == 0 && local.y == 0)) return;
    // The anchored position is in the units of the content's parent, so the shift is converted
    // from view space through world space. Subtracting two converted points cancels the
    // translation and leaves only rotation and scale.
    Vector3 w0 = v->TransformPoint(Vector3{0, 0, 0});
    Vector3 w1 = v->TransformPoint(Vector3{local.x, local.y, 0});
    Vector3 d = w1 - w0;
    if (engine::Transform* p = c->parent()) d = p->InverseTransformPoint(w1) - p->InverseTransformPoint(w0);
    c->SetAnchoredPosition(c->anchoredPosition() + Vector2{d.x, d.y});
}

float ScrollRect::Normalized(int axis) const {
    Bounds b;
    if (!GetBounds(b)) return 0;
    float cs = axis == 0 ? b.content.width : b.content.height;
    float vs = axis == 0 ? b.view.width : b.view.height;
    // Content that fits has no scroll range; returning 0 avoids dividing by zero or a negative
    // length.
    if (cs - vs <= 1e-4f) return 0;
    // Content 300 wide in a view of 100, with its left edge 50 before the view's, gives 50 / 200 =
    // 0.25. Past an edge the result leaves 0..1.
    float off = axis == 0 ? b.view.xMin() - b.content.xMin() : b.view.yMin() - b.content.yMin();
    return off / (cs - vs);
}

void ScrollRect::SetNormalized(int axis, float v) {
    if (std::isnan(v)) return;
    Bounds b;
    if (!GetBounds(b)) return;
    float cs = axis == 0 ? b.content.width : b.content.height;
    float vs = axis == 0 ? b.view.width : b.view.height;
    float cmin = axis == 0 ? b.content.xMin() : b.content.yMin();
    float vmin = axis == 0 ? b.view.xMin() : b.view.yMin();
    // The value is not clamped, so one outside 0..1 places the content past its edge. Content that
    // fits has a range of 0 and is aligned with the view's start.
    float want = vmin - v * std::max(0.0f, cs - vs);
    Vector2 d;
    SetAxis(d, axis, want - cmin);
    MoveContentBy(d);
    Notify();
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalized(0, v.x);
    SetNormalized(1, v.y);
}

void ScrollRect::SetVelocity(Vector2 v) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) _velocity = v;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    _dragging = true;
    _velocity = {};
    _lastPosition = e.position;
    // Makes the next LateUpdate only record a position, so no speed is computed from a place left
    // over from an earlier drag.
    _hasPrev = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging) return;
    RectTransform* v = View();
    if (!v) return;
    // Both pointer positions go through the same inverse transform, so the content follows the
    // finger whatever the canvas scale.
    Vector3 a = v->InverseTransformPoint(Vector3{_lastPosition.x, _lastPosition.y, 0});
    Vector3 b = v->InverseTransformPoint(Vector3{e.position.x, e.position.y, 0});
    _lastPosition = e.position;
    Vector2 d{horizontal ? b.x - a.x : 0.0f, vertical ? b.y - a.y : 0.0f};
    Bounds bounds;
    if (movementType == MovementType::Elastic && GetBounds(bounds)) {
        // Pulled past an edge, the content follows less and less (a rubber band).
        Vector2 o = Overshoot(bounds);
        for (int axis = 0; axis < 2; ++axis) {
            float oa = Axis(o, axis), da = Axis(d, axis);
            float size = axis == 0 ? bounds.view.width : bounds.view.height;
            // Only movement away from the bounds is damped, which is when drag and correction have
            // opposite signs. Pulled 50 out of a view of 200, a drag of 10 moves the content 10 /
            // (1 + 1) = 5.
            if (oa != 0 && (da * oa) < 0 && size > 0) SetAxis(d, axis, da / (1 + std::fabs(oa) / size * 4));
        }
    }
    MoveContentBy(d);
    if (movementType == MovementType::Clamped && GetBounds(bounds)) MoveContentBy(Overshoot(bounds));
    Notify();
}

// The velocity stays, since LateUpdate turns it into the glide.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    // Unscaled time keeps the view moving while the game's time scale is zero.
    float dt = Time::unscaledDeltaTime();
    Bounds b;
    if (dt <= 0 || !GetBounds(b)) return;
    Vector2 pos = b.content.position();
    if (_dragging) {
        if (_hasPrev) {
            Vector2 now = (pos - _prevContentPos) / dt;
            // Blends the measured speed in gradually, so one uneven frame does not decide the
            // glide: at 0.02 s a frame contributes a fifth, and from 0.1 s on it replaces the old
            // value.
            float k = std::min(1.0f, dt * 10);
            _velocity = _velocity + (now - _velocity) * k;
        }
        _prevContentPos = pos;
        _hasPrev = true;
        return;
    }
    Vector2 o = Overshoot(b);
    Vector2 move;
    for (int axis = 0; axis < 2; ++axis) {
        float v = Axis(_velocity, axis);
        float oa = Axis(o, axis);
        // An elastic axis outside its bounds springs back even with inertia off; the spring takes
        // over the current velocity through v.
        if (movementType == MovementType::Elastic && oa != 0) {
            float cur = Axis(pos, axis);
            float next = SmoothDamp(cur, cur + oa, v, elasticity, dt);
            // The approach only nears its target, so the last hundredth of a unit is closed at
            // once and the axis comes to rest.
            if (std::fabs(next - (cur + oa)) < 0.01f) {
                next = cur + oa;
                v = 0;
            }
            SetAxis(move, axis, next - cur);
        } else if (inertia) {
            // Raising the rate to the power dt makes the slowdown independent of the frame rate:
            // two steps of 0.5 s leave the same share as one of 1 s.
            v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            if (std::fabs(v) < 1) v = 0;
            SetAxis(move, axis, v * dt);
        } else {
            v = 0;
        }
        SetAxis(_velocity, axis, v);
    }
    if (!horizontal) {
        move.x = 0;
        _velocity.x = 0;
    }
    if (!vertical) {
        move.y = 0;
        _velocity.y = 0;
    }
    MoveContentBy(move);
    // The glide may have crossed an edge, so the bounds are measured again; an axis that needs
    // correcting loses its speed.
    if (movementType == MovementType::Clamped && GetBounds(b)) {
        Vector2 c = Overshoot(b);
        if (c.x != 0) _velocity.x = 0;
        if (c.y != 0) _velocity.y = 0;
        MoveContentBy(c);
    }
    if (move.x != 0 || move.y != 0) Notify();
}

void ScrollRect::Notify() {
    SyncScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SyncScrollbars() {
    Bounds b;
    if (!GetBounds(b)) return;
    // While this is set, OnScrollbar ignores the bars, so showing the content's position cannot
    // move the content again.
    _syncingBars = true;
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->SetSize(b.content.width > 0 ? std::clamp(b.view.width / b.content.width, 0.0f, 1.0f) : 1.0f);
        h->SetValueWithoutNotify(Normalized(0));
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->SetSize(b.content.height > 0 ? std::clamp(b.view.height / b.content.height, 0.0f, 1.0f) : 1.0f);
        v->SetValueWithoutNotify(Normalized(1));
    }
    _syncingBars = false;
}

void ScrollRect::OnScrollbar(int axis, float v) {
    if (_syncingBars) return;
    SetNormalized(axis, v);
}

void ScrollRect::OnEnable() {
    // The listeners hold a Ref and resolve it on each call, not a raw pointer to this view. Bars
    // assigned after this has run are not listened to until the next enable.
    if (Scrollbar* h = horizontalScrollbar.get())
        _hListener = h->onValueChanged.AddListener([self = Ref<ScrollRect>(this)](float v) {
            if (ScrollRect* s = self.get()) s->OnScrollbar(0, v);
        });
    if (Scrollbar* v = verticalScrollbar.get())
        _vListener = v->onValueChanged.AddListener([self = Ref<ScrollRect>(this)](float f) {
            if (ScrollRect* s = self.get()) s->OnScrollbar(1, f);
        });
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = horizontalScrollbar.get()) h->onValueChanged.RemoveListener(_hListener);
    if (Scrollbar* v = verticalScrollbar.get()) v->onValueChanged.RemoveListener(_vListener);
    _hListener = _vListener = 0;
    _dragging = false;
}

}  // namespace engine::ui
