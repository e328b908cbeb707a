#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class RectTransform;

// Turns the primary touch into pointer events on interface widgets, once a frame right after
// input is sampled. The hit is the topmost raycast target under the finger: canvases by sorting
// order, within a canvas the later in hierarchy order. Down goes to the hit's nearest down
// handler; a release over the object that took the press is a click; a finger that moves
// `dragThreshold` pixels starts a drag on the nearest drag handler (which cancels the click of
// a different pressed object). The system hooks itself into the frame on the first canvas.
class EventSystem {
public:
    static GameObject* RaycastTop(Vector2 screenPoint);
    // Every object hit at that point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    // Is the finger over a raycast target now?
    static bool IsPointerOverGameObject();

    // Queues a press and a release at the centre of `widget` for the next frame. Returns false
    // (and queues nothing) when the widget is missing or something else lies on top there.
    static bool Tap(const RectTransform* widget);
    // The centre of a widget in screen pixels, to drive the finger with.
    static Vector2 ScreenPoint(const RectTransform* widget);

    static float dragThreshold();
    // Back to the default when the engine starts again.
    static void SetDragThreshold(float px);
    static const PointerEventData& pointer();

    static void EnsureHooked();
    static void Process();

    static constexpr float kDefaultDragThreshold = 10;
};

}  // namespace engine::ui
