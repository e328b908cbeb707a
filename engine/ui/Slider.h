#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A value between `minValue` and `maxValue`, shown by a fill rectangle and a handle and set by
// pressing or dragging along the slider.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider&) = default;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    void SetRange(float min, float max);
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    engine::Ref<RectTransform> fillRect;
    engine::Ref<RectTransform> handleRect;

    float value() const { return _value; }
    void SetValue(float v);  // clamped; notifies when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    UiEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FromPointer(Vector2 screen);
    float _min = 0, _max = 1, _value = 0;
};

}  // namespace engine::ui
