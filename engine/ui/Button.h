#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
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

    // A button widget under `parent`, placed as RectTransform::Create places it, on a rounded
    // panel tinted `color` that takes the taps.
    static Button* Create(std::string name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                          Color color);

    UiEvent<> onClick;

    void Awake() override;
    void OnPointerClick(PointerEventData& e) override;
    // A click from code (as if tapped); ignored while not interactable.
    void Click();
};

}  // namespace engine::ui
