#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/SphereBrush.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/Texture2D.h"

// Stamps a splat of ink onto the skin where the tattoo machine is, whenever it misses a turn or
// a transition: a random splat shape becomes the mask and the brush paints through it briefly.
class InkSplat : public engine::Component {
public:
    InkSplat() = default;
    InkSplat(const InkSplat& o) : engine::Component(o), _mask(o._mask), _hitNearby(o._hitNearby), _splat(o._splat) {}

    void OnEnable() override;
    void OnDisable() override;

    // Handler of `OnInkSplatPainted`.
    void PaintSplat();

    // Scene settings.
    engine::Ref<engine::PaintMask> _mask;
    engine::Ref<engine::SphereBrush> _hitNearby;
    std::vector<std::shared_ptr<engine::Texture2D>> _splat;

private:
    engine::Routine Stamp();
};
