#pragma once
#include <memory>

namespace engine {
class Sprite;
}

namespace engine::ui {

// Plain shapes for interface widgets that have no artwork of their own, drawn once and shared;
// white, so a widget's colour tints them. Both are meant for sliced images.
class ShapeSprites {
public:
    // A filled rectangle with rounded corners (panels, buttons).
    static std::shared_ptr<Sprite> RoundedRect();
    // The outline of a rounded rectangle (frames around a part of the view).
    static std::shared_ptr<Sprite> RoundedFrame();
};

}  // namespace engine::ui
