#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PressFeedback.h"

namespace engine::ui {

void Button::Awake() {
    Selectable::Awake();
    if (!gameObject()->GetComponent<PressFeedback>()) gameObject()->AddComponent<PressFeedback>();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
