/*
 * Snaps the camera's local rotation to one of four level directions in every late update, judging
 * by its local position alone.
 */
#include "game/cameras/AreaCameraAim.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

void AreaCameraAim::LateUpdate() { Aim(); }

void AreaCameraAim::Aim() {
    engine::Transform* t = transform();
    const engine::Vector3 p = t->localPosition();
    if (std::abs(p.x) < 1e-4f && std::abs(p.z) < 1e-4f) return;  // on the axis itself: keep the last aim
    // At local (0, 1.35, 0.6) z is the larger offset and positive, so the camera faces (0, 0, -1);
    // equal offsets take the z side.
    const engine::Vector3 towardsBody = std::abs(p.x) > std::abs(p.z) ? engine::Vector3{p.x > 0 ? -1.0f : 1.0f, 0, 0}
                                                                      : engine::Vector3{0, 0, p.z > 0 ? -1.0f : 1.0f};
    t->SetLocalRotation(engine::Quaternion::LookRotation(towardsBody));
}
