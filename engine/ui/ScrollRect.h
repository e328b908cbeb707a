#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A scroll view: dragging moves `content` inside `viewport` (this object's rectangle when not
// set); on release it glides on with its velocity, slowing by `decelerationRate` per second, and
// springs back inside the bounds (elastic) or stops at them (clamped). Normalised positions run
// 0..1: horizontal 0 shows the content's left edge, vertical 0 its bottom edge.
class ScrollRect : public engine::Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    engine::Ref<RectTransform> content;
    engine::Ref<RectTransform> viewport;
    engine::Ref<Scrollbar> horizontalScrollbar;
    engine::Ref<Scrollbar> verticalScrollbar;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v);
    void StopMovement() { _velocity = {}; }
    bool dragging() const { return _dragging; }

    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void SetNormalizedPosition(Vector2 v);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Rect view, content;  // in the viewport's local space
    };
    RectTransform* View() const;
    bool GetBounds(Bounds& b) const;
    Vector2 Overshoot(const Bounds& b) const;  // how far the content is outside where it may be
    void MoveContentBy(Vector2 localDelta);
    void SetNormalized(int axis, float v);
    float Normalized(int axis) const;
    void Notify();
    void SyncScrollbars();
    void OnScrollbar(int axis, float v);

    Vector2 _velocity;
    Vector2 _lastPosition;
    Vector2 _prevContentPos;
    bool _dragging = false;
    bool _hasPrev = false;
    bool _syncingBars = false;
    int _hListener = 0, _vListener = 0;
};

}  // namespace engine::ui
