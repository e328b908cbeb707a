#pragma once
#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene3d/Texture2D.h"

namespace engine {

// Nine-slice borders in pixels: left, bottom, right, top.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// A rectangle of a texture with a pivot, as sprites and interface images show it.
class Sprite {
public:
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
           std::string name = {});
    // The whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, std::string name = {});

    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }           // in texture pixels, y from the top
    Vector2 pivot() const { return _pivot; }             // 0..1 within the rect
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    const std::string& name() const { return _name; }
    const SpriteBorder& border() const { return _border; }
    void SetBorder(SpriteBorder b) { _border = b; }
    Vector2 size() const { return {_rect.width, _rect.height}; }

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    std::string _name;
    SpriteBorder _border;
};

}  // namespace engine
