#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Base of the widgets that react to the finger. A widget reacts while it is interactable,
// enabled, in an active object and no canvas group above it switches interaction off; a widget
// that does not react still blocks the finger with its graphic. A widget takes the press of the
// finger on it (so a parent's press handler does not steal its click).
class Selectable : public engine::Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool IsInteractable() const;

    engine::Ref<Graphic> targetGraphic;  // the graphic that shows the widget (optional)

    bool isPressed() const { return _pressed; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Awake() override;

private:
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine::ui
