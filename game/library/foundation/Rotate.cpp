/*
 * Turns the object each frame in proportion to elapsed time; zero speed at Start disables the
 * component, so a later speed needs it enabled again.
 */
#include "game/library/foundation/Rotate.h"

#include "engine/core/Time.h"

namespace ZelkoTools {

void Rotate::Start() {
    if (RotateSpeed.x == 0 && RotateSpeed.y == 0 && RotateSpeed.z == 0) SetEnabled(false);
}

void Rotate::Update() {
    float dt = ignoreTimescale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    RotateIn(transform(), RotateSpeed * dt, Space);
}

}  // namespace ZelkoTools
