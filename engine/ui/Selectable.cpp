/*
 * Tracks whether a widget is pressed and may react; a press counts only if the widget is
 * interactable when the finger lands.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::EffectAt(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) { _pressed = IsInteractable(); }
void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

void Selectable::Awake() {
    gameObject()->AddComponent<RectTransform>();
    // A graphic assigned beforehand is kept.
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

}  // namespace engine::ui
