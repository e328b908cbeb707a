#pragma once
#include "engine/core/Component.h"

// Keeps the area-selection camera facing the body: each frame, after its position has moved, it
// turns the camera level towards the side of its parent (the visitor's place) it stands on —
// front, back, left or right, whichever its offset from the visitor's axis points to most. The
// camera assets stand the camera straight out from each area's side, so the area's tilt and pan
// recompose from a shot that looks squarely at it.
class AreaCameraAim : public engine::Component {
public:
    AreaCameraAim() = default;
    AreaCameraAim(const AreaCameraAim&) = default;

    void LateUpdate() override;
    // Turns the camera now.
    void Aim();
};
