#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
