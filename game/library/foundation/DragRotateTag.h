#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "game/library/foundation/Signal.h"

namespace ZelkoTools {

// Turns HeroVisual about RotationAxis while the finger drags sideways, coasting down after the
// release; a press that does not move is a tap (OnPointerUpEvent), a quick run of drags raises
// EventOnFastRotation.
class DragRotateTag : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    DragRotateTag();
    DragRotateTag(const DragRotateTag& o);

    Signal<> EventOnFastRotation;
    engine::Ref<engine::Camera> Cam;
    engine::Ref<engine::GameObject> HeroVisual;
    engine::Vector3 RotationAxis{0, 1, 0};
    bool bUseCanvasRaycater = false;
    engine::Vector3 PrevMousePos, DeltaPos, ClickPos;
    bool bRaycastHit = false, bMoved = false, bPointerDown = false;
    float ROTATE_THRESHOLD = 1;
    float RotationSpeed = 10;
    std::function<void()> OnPointerUpEvent;
    float CummulativeDeltaPosX = 0;
    float LastRotationTime = 0;
    float FastRotationThreshold = 3500;

    void SetHeroVisual(engine::GameObject* a_visual);
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void Update() override;

    // A screen position as a world point at depth 10 under Cam, z set to 0.
    engine::Vector3 DragPoint(engine::Vector2 screen) const;
    // The stand-in for a physics ray: whether the ray passes through the world bounds of a
    // mesh in the object's hierarchy.
    static bool RayHits(const engine::Ray& ray, const engine::GameObject* target);
};

}  // namespace ZelkoTools
