#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/scene3d/Renderer.h"
#include "engine/scene3d/Sprite.h"

namespace engine {

// Draws a sprite in the scene as a quad of its size in world units (pixels / pixels per unit),
// placed by its pivot at this object's position, tinted by `color`.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // Size in local units (zero without a sprite).
    Vector2 size() const;
};

}  // namespace engine
