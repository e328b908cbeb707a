/*
 * Mixes a gradient's two end colours linearly at a given fraction.
 */
#include "engine/ui/GradientTint.h"

namespace engine::ui {

Color GradientTint::Evaluate(float t) const { return Color::Lerp(from, to, t); }

}  // namespace engine::ui
