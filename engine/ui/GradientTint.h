#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine::ui {

// Tints the graphic on the same object with a two-colour gradient, multiplied into its colour:
// `from` at the bottom (or left) edge, `to` at the top (or right).
class GradientTint : public engine::Component {
public:
    enum class Direction { Vertical, Horizontal };

    GradientTint() = default;
    GradientTint(const GradientTint&) = default;

    Color from = Color::white();
    Color to = Color::white();
    Direction direction = Direction::Vertical;

    // The tint at a fraction 0..1 across the rectangle along `direction`.
    Color Evaluate(float t) const;
};

}  // namespace engine::ui
