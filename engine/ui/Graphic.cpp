/*
 * Holds a graphic's colour and decides whether a point on screen lands on it, taking canvas groups
 * and masks above it into account.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::SetColor(Color c) {
    // One NaN channel rejects the whole colour, keeping the old one.
    if (std::isnan(c.r) || std::isnan(c.g) || std::isnan(c.b) || std::isnan(c.a)) return;
    _color = c;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Graphic::Awake() { gameObject()->AddComponent<RectTransform>(); }

Color Graphic::drawColor() const {
    Color c = _color;
    c.a *= CanvasGroup::EffectAt(gameObject()).alpha;
    return c;
}

// Each enabled mask on an ancestor rectangle must contain the point, so nested masks clip to their
// overlap; a mask on the graphic's own object is not asked.
bool Graphic::Raycast(Vector2 p) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(p)) return false;
    if (!CanvasGroup::EffectAt(gameObject()).blocksRaycasts) return false;
    // Clipped by a mask above it.
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* m = g->GetComponent<RectMask2D>(); m && m->enabled())
            if (auto* mrt = dynamic_cast<RectTransform*>(g->transform()); mrt && !mrt->ContainsScreenPoint(p))
                return false;
    return true;
}

}  // namespace engine::ui
