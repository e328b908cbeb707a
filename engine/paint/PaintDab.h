#pragma once
#include "engine/core/Color.h"

namespace engine {

// One soft round (or elliptical) stamp in texture pixels: x to the right, y down from the top.
struct PaintDab {
    float x = 0, y = 0;    // centre
    float radiusX = 0;     // half width in pixels
    float radiusY = 0;     // half height in pixels
    float hardness = 0.5f; // 0..1: share of the radius painted at full strength before the soft edge
    float opacity = 1.0f;  // 0..1
    Color color = Color::black();
};

}  // namespace engine
