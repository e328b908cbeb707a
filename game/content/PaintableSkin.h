#pragma once
#include "engine/core/Component.h"

// Shows a model's paintable texture on its renderers: when enabled it puts the PaintableTexture
// of its object (each instance paints its own copy) as the main texture of the renderers
// below it.
class PaintableSkin : public engine::Component {
public:
    PaintableSkin() = default;
    PaintableSkin(const PaintableSkin&) = default;
    void OnEnable() override;
};
