#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/paint/PaintMask.h"

namespace engine {

class PaintableTexture;

// A ball of paint at its object's position. Painting lays a soft dab on every active paintable
// whose surface the ball reaches: the dab is the disc where the ball cuts the surface, gated by
// the active masks (all masks that cover the paintable, or only those listed in `masks`).
class SphereBrush : public Component {
public:
    SphereBrush() = default;
    SphereBrush(const SphereBrush&) = default;

    float radius = 0.05f;     // world units
    Color color = Color::black();
    float hardness = 0.5f;    // 0..1: share of the radius at full strength
    float opacity = 1.0f;     // 0..1
    // Empty: every active mask that covers the paintable gates this brush; otherwise only the
    // listed masks that are active.
    std::vector<Ref<PaintMask>> masks;

    float GetRadius() const { return radius; }
    void SetRadius(float r) { radius = r; }
    void SetColor(Color c) { color = c; }

    // Paints where the brush is; returns how many paintables took paint. Nothing while the
    // brush's object is inactive or the brush disabled.
    int Paint();
    int PaintAt(Vector3 worldPosition);
    // Paints on one paintable only (ignores whether the brush is enabled).
    bool PaintOn(PaintableTexture& target, Vector3 worldPosition);

private:
    // Lists reused stamp after stamp; a paint started from inside a paint (a counter's notice)
    // uses lists of its own.
    std::vector<PaintableTexture*> _targets;
    uint64_t _targetsVersion = 0;  // the paintables' version `_targets` was listed at
    std::vector<PaintMask*> _gates;
    PaintMask::GateList _gateList;
    int _depth = 0;
};

}  // namespace engine
