/*
 * Pointer clicks and clicks from code both go through Click, so the interactable check stands in
 * one place, ahead of the listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressFeedback.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Button* Button::Create(std::string name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       Color color) {
    RectTransform* rt = RectTransform::Create(std::move(name), parent, anchor, position, size);
    Image::AddSliced(rt->gameObject(), color, true);
    return rt->gameObject()->AddComponent<Button>();
}

void Button::Awake() {
    Selectable::Awake();
    // A PressFeedback already on the object is kept, so one added beforehand is not doubled.
    if (!gameObject()->GetComponent<PressFeedback>()) gameObject()->AddComponent<PressFeedback>();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
