#pragma once

#include "engine/core/Vector2.h"

namespace engine {
class GameObject;
class Transform;
}

// Lays a tattoo on the body area's patch at a size that fits it: a design wider or taller than
// the patch (less a margin) is shrunk uniformly, so that none of it falls off the paintable skin.
class TattooPatchFit {
public:
    // Share of the patch left clear on each side.
    static constexpr float kMargin = 0.06f;

    // The uniform scale (at most 1) that brings a design of `extent` inside `patch`.
    static float Scale(engine::Vector2 extent, engine::Vector2 patch);

    // Shrinks a laid tattoo instance (the template root) by `scale` relative to its design size:
    // its transform, every projected mask (whose size does not follow the transform), the
    // contour brush. Applying a new scale replaces the earlier one.
    static void Apply(engine::GameObject& tattoo, float scale);
};
