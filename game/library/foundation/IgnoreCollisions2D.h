#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"

namespace ZelkoTools {

// Switches 2D collisions off between every pair of the listed colliders when it is created.
class IgnoreCollisions2D : public engine::Component {
public:
    IgnoreCollisions2D() = default;
    IgnoreCollisions2D(const IgnoreCollisions2D& o) : engine::Component(o), IgnoreUs(o.IgnoreUs) {}
    std::vector<engine::Ref<engine::Collider2D>> IgnoreUs;
    void Awake() override;
};

}  // namespace ZelkoTools
