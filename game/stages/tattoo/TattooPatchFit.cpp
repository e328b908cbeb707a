/*
 * Computes a uniform shrink factor and applies it to a laid tattoo, keeping the factor in _fit so
 * that a refit does not compound.
 */
#include "game/stages/tattoo/TattooPatchFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "game/stages/tattoo/Tattoo.h"

float TattooPatchFit::Scale(engine::Vector2 extent, engine::Vector2 patch) {
    if (!(extent.x > 0) || !(extent.y > 0) || !(patch.x > 0) || !(patch.y > 0)) return 1.0f;
    const float room = 1.0f - 2.0f * kMargin;
    // Extent 0.2 x 0.1 on a 0.1 x 0.1 patch: 0.088 / 0.2 = 0.44 and 0.088 / 0.1 = 0.88, so the
    // result is 0.44.
    return std::min({1.0f, patch.x * room / extent.x, patch.y * room / extent.y});
}

void TattooPatchFit::Apply(engine::GameObject& tattoo, float scale) {
    auto* t = tattoo.GetComponent<Tattoo>();
    if (!t || !(scale > 0)) return;
    // Going from a fit of 0.5 to 0.8 multiplies by 1.6.
    const float change = scale / t->_fit;
    if (change == 1.0f) return;
    t->_fit = scale;
    tattoo.transform()->SetLocalScale(tattoo.transform()->localScale() * change);
    for (engine::PaintMask* m : tattoo.GetComponentsInChildren<engine::PaintMask>(true))
        if (m->projected()) m->SetWorldSize(m->worldSize() * change);
    t->_lineRadius *= change;
}
