/*
 * Converts sprite pixels to local units: 256 at 100 per unit is 2.56.
 */
#include "engine/scene3d/SpriteRenderer.h"

namespace engine {

Vector2 SpriteRenderer::size() const {
    if (!sprite || sprite->pixelsPerUnit() <= 0) return {};
    return sprite->size() / sprite->pixelsPerUnit();
}

}  // namespace engine
