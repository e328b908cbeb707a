#pragma once
#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

// The placement of an interface object inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), the pivot's offset from the anchors and a
// size beyond what the anchors span. AddComponent<RectTransform>() replaces an object's plain
// transform. The local position follows from these; moving the object through the Transform
// (or a transform tween) moves the anchored position with it. Under a screen-space canvas,
// world coordinates are screen pixels with y upward.
class RectTransform : public engine::Transform {
public:
    RectTransform() { _isRect = true; }
    RectTransform(const RectTransform&) = default;

    // Makes an interface object under `parent` (a root object when null): anchored at the point
    // `anchor` of the parent's rectangle, its pivot `position` away from it, `size` big.
    static RectTransform* Create(std::string name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size);
    // Makes an interface object under `parent` that fills it, `inset` in from every edge.
    static RectTransform* CreateStretched(std::string name, GameObject* parent, float inset = 0);

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    void SetSizeDelta(Vector2 v);

    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Fills the parent: anchors 0..1, zero offsets.
    void Stretch();

    // The rectangle in local coordinates (pivot at the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Lower-left, upper-left, upper-right, lower-right, in world (screen) coordinates.
    void GetWorldCorners(Vector3 out[4]) const;
    void GetLocalCorners(Vector3 out[4]) const;
    // Axis-aligned bounds of the world corners: the widget's screen rectangle.
    Rect screenRect() const;
    Vector2 screenCenter() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // Brings the local position up to date with the anchors and the parent's rectangle (parents
    // first). Queries do it themselves; the event system does it before hit tests.
    void Sync() const;

    void CopyPlacementFrom(const engine::Transform& other) override;
    std::unique_ptr<engine::Transform> Clone() const override { return std::make_unique<RectTransform>(*this); }

private:
    RectTransform* RectParent() const {
        engine::Transform* p = parent();
        return p && p->isRect() ? static_cast<RectTransform*>(p) : nullptr;
    }
    // Brings this rect up to date, applies `change` to its settings and places it again, asking
    // the parent's rectangle once for both placements.
    template <class F>
    void Change(F&& change);
    Rect ParentRect() const;
    Rect SyncedRect() const;
    void Place() const;
    void PlaceIn(bool underRect, const Rect& parentRect) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    mutable Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};
    mutable Vector3 _written;     // the local position this rect last placed itself at
    mutable bool _placed = false;
};

}  // namespace engine::ui
