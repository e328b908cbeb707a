#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

// Clips the widgets below it to this object's rectangle: outside it they are neither drawn nor
// hit (a scroll view's viewport).
class RectMask2D : public engine::Component {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
};

}  // namespace engine::ui
