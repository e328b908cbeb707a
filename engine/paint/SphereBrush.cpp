/*
 * Turns a ball of paint into dabs on textures. PaintAt goes through the active paintables; PaintOn
 * maps the ball's centre onto the paintable's surface, cuts the ball there, converts the disc from
 * world units to pixels and stamps it through the masks. The depth counter is raised around the
 * walk and around a stamp, because a stamp can lead back into painting while the member lists are
 * in use.
 */
#include "engine/paint/SphereBrush.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"

namespace engine {

int SphereBrush::Paint() {
    const Transform* t = transform();
    return t ? PaintAt(t->position()) : 0;
}

int SphereBrush::PaintAt(Vector3 worldPosition) {
    if (!isActiveAndEnabled()) return 0;
    int painted = 0;
    std::vector<PaintableTexture*> local;
    std::vector<PaintableTexture*>& targets = _depth == 0 ? _targets : local;
    if (_depth != 0) {
        PaintableTexture::CollectActive(targets);
    } else if (const uint64_t version = PaintableTexture::ActiveVersion(); version != _targetsVersion) {
        // The paintables are listed again only when one is enabled or disabled.
        PaintableTexture::CollectActive(targets);
        _targetsVersion = version;
    }
    ++_depth;
    // Index, not iterators: a nested paint never touches this list, but keep to what was listed.
    for (size_t i = 0; i < targets.size(); ++i)
        if (PaintOn(*targets[i], worldPosition)) ++painted;
    --_depth;
    return painted;
}

bool SphereBrush::PaintOn(PaintableTexture& target, Vector3 worldPosition) {
    const PaintSurface* surface = target.surface();
    const Texture2D* tex = target.texture().get();
    if (!surface || !tex || !(radius > 0) || !std::isfinite(radius)) return false;
    SurfacePoint sp;
    // With radius 5 and distance 3 the disc has radius 4, as 25 - 9 = 16. At distance 5 nothing is
    // left to paint.
    if (!surface->Map(worldPosition, sp) || !(sp.distance < radius)) return false;
    // The disc where the ball cuts the surface.
    float disc = std::sqrt(radius * radius - sp.distance * sp.distance);
    if (!(sp.worldPerUV.x > 0 && sp.worldPerUV.y > 0)) return false;
    PaintDab dab;
    dab.x = sp.uv.x * tex->width();
    // Pixel rows count down from the top while v grows upward: v = 0.25 on a height of 100 gives y
    // = 75.
    dab.y = (1.0f - sp.uv.y) * tex->height();
    // A disc of 0.1 where the texture spans 2 world units covers 0.05 of it, 51.2 of 1024 pixels.
    // The axes scale separately, so a stretched texture still shows a round dab.
    dab.radiusX = disc / sp.worldPerUV.x * tex->width();
    dab.radiusY = disc / sp.worldPerUV.y * tex->height();
    dab.hardness = hardness;
    dab.opacity = opacity;
    dab.color = color;
    // A dab thinner than a pixel still marks the pixel it sits on.
    dab.radiusX = std::max(dab.radiusX, 0.5f);
    dab.radiusY = std::max(dab.radiusY, 0.5f);

    std::vector<PaintMask*> local;
    std::vector<PaintMask*>& gates = _depth <= 1 ? _gates : local;
    if (masks.empty() && _depth <= 1) {
        PaintMask::GatesFor(target, _gateList);
        ++_depth;
        const bool ok = target.Stamp(dab, _gateList.gates);
        --_depth;
        return ok;
    }
    if (masks.empty()) {
        PaintMask::CollectActiveFor(target, gates);
    } else {
        gates.clear();
        for (auto& m : masks)
            if (PaintMask* mask = m.get(); mask && mask->isActiveAndEnabled() && mask->AppliesTo(target)) gates.push_back(mask);
    }
    ++_depth;
    const bool ok = target.Stamp(dab, gates);
    --_depth;
    return ok;
}

}  // namespace engine
