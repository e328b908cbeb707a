/*
 * Computes where an interface rectangle lies from anchors, pivot, size and offset, and writes the
 * result to the plain transform's local position. Placement is lazy: reads such as rect() and each
 * setter first place the chain of parents from the top down, so moving a parent or resizing the
 * screen needs no notification. `_written` remembers the last position stored, which lets the next
 * placement recognise a move made through the plain transform and fold it into the anchored
 * position. A canvas without a parent rectangle is fitted to the screen instead.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Rect RectTransform::ParentRect() const {
    RectTransform* p = RectParent();
    if (!p) return {};
    return p->rect();
}

// Places the chain from the top rect down to this one, each once, and gives this one's rectangle
// (asking the parent's rectangle separately at every level would redo the chain above it twice).
Rect RectTransform::SyncedRect() const {
    RectTransform* p = RectParent();
    const Rect pr = p ? p->SyncedRect() : Rect{};
    // Placing comes before the size is read, because for a top canvas it sets the anchors and size
    // delta used below.
    PlaceIn(p != nullptr, pr);
    // Anchors give a share of the parent and the size delta adds to it: a parent 1000 wide,
    // anchors 0.25 and 0.75 and a delta of 20 make 520.
    float w = pr.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    float h = pr.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    // The local origin is the pivot: at pivot 0.5 that width runs from -260 to 260.
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

void RectTransform::Sync() const { SyncedRect(); }

template <class F>
void RectTransform::Change(F&& change) {
    // The parent's rectangle does not depend on this rect's settings.
    RectTransform* p = RectParent();
    const Rect pr = p ? p->SyncedRect() : Rect{};
    // Folds in a pending outside move under the old settings; done after the change, it would be
    // added on top of a newly set anchored position.
    PlaceIn(p != nullptr, pr);
    change();
    PlaceIn(p != nullptr, pr);
}

void RectTransform::Place() const {
    RectTransform* p = RectParent();
    PlaceIn(p != nullptr, p ? p->SyncedRect() : Rect{});
}

void RectTransform::PlaceIn(bool underRect, const Rect& pr) const {
    auto* self = const_cast<RectTransform*>(this);
    // A canvas at the top covers the screen: its scale maps reference units to pixels.
    if (!underRect && gameObject()) {
        if (Canvas* c = gameObject()->GetComponent<Canvas>()) {
            float s = c->scaleFactor();
            auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
            // Overwritten at each placement, so these settings cannot be changed by hand on a top
            // canvas.
            self->_anchorMin = self->_anchorMax = self->_pivot = {0.5f, 0.5f};
            self->_sizeDelta = {w / s, h / s};
            _anchoredPosition = {w * 0.5f, h * 0.5f};
            // Only a real change touches the transform: a touch renews the world placement of
            // every interface object below, and the canvas is placed on every query.
            if (!(localScale() == Vector3{s, s, 1})) self->SetLocalScale({s, s, 1});
            Vector3 lp{w * 0.5f, h * 0.5f, localPosition().z};
            if (!(localPosition() == lp)) self->SetLocalPosition(lp);
            _written = lp;
            _placed = true;
            return;
        }
    }
    Vector3 lp = localPosition();
    // For example, a position written as 100 and now read as 130 adds 30 to the offset.
    if (_placed && (lp.x != _written.x || lp.y != _written.y)) {
        // Moved through the plain transform since the last placement: keep that move.
        _anchoredPosition += Vector2{lp.x - _written.x, lp.y - _written.y};
    }
    // The point between the anchors at the pivot's fraction, as a fraction of the parent: anchors
    // 0.2 and 0.6 with pivot 0.5 give 0.4.
    Vector2 a{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
              _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    Vector3 target{pr.x + pr.width * a.x + _anchoredPosition.x, pr.y + pr.height * a.y + _anchoredPosition.y, lp.z};
    if (!(target == lp)) self->SetLocalPosition(target);
    _written = target;
    _placed = true;
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (!Finite(v)) return;
    Change([&] { _anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (!Finite(v)) return;
    Change([&] { _anchorMax = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (!Finite(min) || !Finite(max)) return;
    Change([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
void RectTransform::SetPivot(Vector2 v) {
    if (!Finite(v)) return;
    Change([&] { _pivot = v; });
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (!Finite(v)) return;
    Change([&] { _anchoredPosition = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (!Finite(v)) return;
    Change([&] { _sizeDelta = v; });
}

Vector2 RectTransform::offsetMin() const {
    Vector2 ap = anchoredPosition();
    return {ap.x - _sizeDelta.x * _pivot.x, ap.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 ap = anchoredPosition();
    return {ap.x + _sizeDelta.x * (1 - _pivot.x), ap.y + _sizeDelta.y * (1 - _pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    if (!Finite(v)) return;
    Vector2 d = v - offsetMin();
    // The far corner must stay put. With size delta 100 and pivot 0.5, moving the near edge by 10
    // leaves 90 and shifts the offset by 5, so the other edge is still at 50.
    _sizeDelta -= d;
    _anchoredPosition += Vector2{d.x * (1 - _pivot.x), d.y * (1 - _pivot.y)};
    Place();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    if (!Finite(v)) return;
    Vector2 d = v - offsetMax();
    _sizeDelta += d;
    _anchoredPosition += Vector2{d.x * _pivot.x, d.y * _pivot.y};
    Place();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    if (!std::isfinite(size)) return;
    Sync();
    Rect pr = ParentRect();
    // Solves the width formula of SyncedRect for the delta: a size of 300 across a parent of 1000
    // with anchors 0 and 1 stores -700.
    if (axis == RectAxis::Horizontal) _sizeDelta.x = size - pr.width * (_anchorMax.x - _anchorMin.x);
    else _sizeDelta.y = size - pr.height * (_anchorMax.y - _anchorMin.y);
    Place();
}

RectTransform* RectTransform::Create(std::string name, GameObject* parent, Vector2 anchor, Vector2 position,
                                     Vector2 size) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

RectTransform* RectTransform::CreateStretched(std::string name, GameObject* parent, float inset) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch();
    if (inset != 0) {
        // Each side moves in by `inset`: 10 within a parent 1000 wide leaves 980.
        rt->SetOffsetMin({inset, inset});
        rt->SetOffsetMax({-inset, -inset});
    }
    return rt;
}

void RectTransform::Stretch() {
    // Takes in an outside move before the offset is zeroed; otherwise Place would add it back.
    Sync();
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    _anchoredPosition = {0, 0};
    Place();
}

Rect RectTransform::rect() const { return SyncedRect(); }

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    // Read after the corners, since rect() brings the transform up to date.
    Matrix4x4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::screenCenter() const {
    Rect r = rect();
    Vector3 p = TransformPoint(Vector3{r.center().x, r.center().y, 0});
    return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 sp) const {
    Vector3 ls = lossyScale();
    if (std::fabs(ls.x) < 1e-6f || std::fabs(ls.y) < 1e-6f) return false;  // scaled to nothing
    Rect r = rect();
    Matrix4x4 inv = worldToLocalMatrix();
    Vector3 lp = inv.MultiplyPoint3x4(Vector3{sp.x, sp.y, 0});
    if (!std::isfinite(lp.x) || !std::isfinite(lp.y)) return false;  // a zero scale hides it
    // Edges count as inside, so two touching rectangles both contain a point on their shared edge.
    return lp.x >= r.xMin() && lp.x <= r.xMax() && lp.y >= r.yMin() && lp.y <= r.yMax();
}

Canvas* RectTransform::canvas() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (Canvas* c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}

void RectTransform::CopyPlacementFrom(const engine::Transform& other) {
    engine::Transform::CopyPlacementFrom(other);
    if (auto* r = dynamic_cast<const RectTransform*>(&other)) {
        _anchorMin = r->_anchorMin;
        _anchorMax = r->_anchorMax;
        _pivot = r->_pivot;
        _anchoredPosition = r->_anchoredPosition;
        _sizeDelta = r->_sizeDelta;
        // Copied along with the position, so the next placement does not take the copy for a move.
        _written = r->_written;
        _placed = r->_placed;
    } else {
        // A plain transform's position becomes the offset from the (centred) anchors.
        Vector3 lp = other.localPosition();
        _anchoredPosition = {lp.x, lp.y};
        // The offset already holds the position; marked as placed, the next placement could count
        // it again as a move.
        _placed = false;
    }
}

}  // namespace engine::ui
