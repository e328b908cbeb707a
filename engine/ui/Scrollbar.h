#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A scroll position 0..1 shown by a handle `size` (0..1) of the track long; dragging the handle
// moves it. A scroll view keeps its scrollbars and its content in step.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;

    engine::Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    int numberOfSteps = 0;  // 0 or 1: continuous

    float value() const { return _value; }
    void SetValue(float v);  // clamped to 0..1 (and to steps); notifies when it changes
    void SetValueWithoutNotify(float v);
    float size() const { return _size; }
    void SetSize(float s);
    UiEvent<float> onValueChanged;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float _value = 0, _size = 0.2f;
};

}  // namespace engine::ui
