/*
 * Walks the object and all its descendants when enabled, giving every renderer material found the
 * same paint texture.
 */
#include "game/content/PaintableSkin.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/Renderer.h"

void PaintableSkin::OnEnable() {
    auto* paintable = gameObject()->GetComponent<engine::PaintableTexture>();
    // The texture must exist by now: otherwise nothing is bound, and no later attempt follows
    // until the next enabling.
    if (!paintable || !paintable->texture()) return;
    std::function<void(engine::GameObject*)> bind = [&](engine::GameObject* g) {
        if (auto* r = g->GetComponent<engine::Renderer>())
            if (auto* m = r->material()) m->SetMainTexture(paintable->texture());
        for (size_t i = 0; i < g->transform()->childCount(); ++i) bind(g->transform()->GetChild(i)->gameObject());
    };
    bind(gameObject());
}
