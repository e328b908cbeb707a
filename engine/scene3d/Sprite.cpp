/*
 * Builds sprites and fills in defaults for a missing scale, name or texture size.
 */
#include "engine/scene3d/Sprite.h"

namespace engine {

// A scale that is zero, negative or NaN becomes 100, so dividing by it later is valid.
Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, std::string name)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f),
      _name(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, std::string name) {
    Rect r(0, 0, texture ? static_cast<float>(texture->width()) : 0, texture ? static_cast<float>(texture->height()) : 0);
    // Must read the texture before it is moved below.
    if (name.empty() && texture) name = texture->name();
    return std::make_shared<Sprite>(std::move(texture), r, Vector2{0.5f, 0.5f}, 100.0f, std::move(name));
}

}  // namespace engine
