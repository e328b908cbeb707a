#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class SphereBrush;

// While enabled, makes a brush paint where this object is every frame, and fills the way from
// last frame's position with dabs so that a fast stroke stays one line. The brush is the one on
// this object unless another is named.
class ContinuousPainter : public Component {
public:
    ContinuousPainter() = default;
    ContinuousPainter(const ContinuousPainter&) = default;

    Ref<SphereBrush> brush;     // empty: the brush on this object
    float spacing = 0.25f;      // distance between filling dabs, in brush radii
    int maxDabsPerFrame = 256;  // a longer way is filled with wider steps

    SphereBrush* ResolveBrush() const;
    // Paints from the last position to the brush's current one (what each frame does).
    void PaintNow();

    void OnEnable() override { _hasLast = false; }
    void LateUpdate() override { PaintNow(); }

private:
    Vector3 _last;
    bool _hasLast = false;
};

}  // namespace engine
