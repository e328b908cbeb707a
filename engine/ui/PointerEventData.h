#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

// What a pointer handler is told: where the finger went down, where it is now and how far it
// moved since the last event, in screen pixels (y up), and which objects it engages.
struct PointerEventData {
    Vector2 pressPosition;
    Vector2 position;
    Vector2 delta;
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    Ref<GameObject> pointerEnter;     // the topmost hit under the finger
    Ref<GameObject> pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    float clickTime = 0;
    bool used = false;  // a handler may mark the event consumed
    void Use() { used = true; }
};

}  // namespace engine::ui
