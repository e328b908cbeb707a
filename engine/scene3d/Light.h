#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light: a directional one shines along its transform's +Z; a point light from its position
// out to `range`; a spot light within `spotAngle` degrees of its +Z.
class Light : public Component {
public:
    Light() = default;
    Light(const Light&) = default;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;

    // The enabled, active lights.
    static std::vector<Light*> All();
};

}  // namespace engine
