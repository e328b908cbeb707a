/*
 * Folds the groups from an object up to its root into one effect.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float a) {
    // std::clamp would let a NaN through.
    if (std::isnan(a)) return;
    _alpha = std::clamp(a, 0.0f, 1.0f);
}

CanvasGroup::Effect CanvasGroup::EffectAt(const engine::GameObject* g) {
    Effect e;
    for (; g; g = g->parent()) {
        for (auto& c : g->components()) {
            auto* cg = dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->enabled()) continue;
            e.alpha *= cg->_alpha;
            e.interactable = e.interactable && cg->interactable;
            e.blocksRaycasts = e.blocksRaycasts && cg->blocksRaycasts;
            // The group that ignores its parents still counts itself: alphas 0.5 under 0.5 give
            // 0.5 instead of 0.25.
            if (cg->ignoreParentGroups) return e;
        }
    }
    return e;
}

}  // namespace engine::ui
