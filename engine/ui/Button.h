#pragma once
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A push button: a press and release on it, while it is interactable, runs its click listeners.
// It visibly presses through the PressFeedback it adds to its object when woken (disable that
// component for a button that animates its press itself).
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    UiEvent<> onClick;

    void Awake() override;
    void OnPointerClick(PointerEventData& e) override;
    // A click from code (as if tapped); ignored while not interactable.
    void Click();
};

}  // namespace engine::ui
