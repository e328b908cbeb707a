#pragma once
#include "engine/core/Component.h"

namespace engine {

// Recomposition stage of a virtual camera on the same object: turns the final aim by tilt
// (around the camera's right axis), pan (around its up axis) and dutch (roll), in degrees, and
// scales the field of view by zoomScale (below 1 zooms in). Switched on and off by enabling it.
class CameraRecomposer : public Component {
public:
    CameraRecomposer() = default;
    CameraRecomposer(const CameraRecomposer&) = default;

    float tilt = 0;
    float pan = 0;
    float dutch = 0;
    float zoomScale = 1;
};

}  // namespace engine
