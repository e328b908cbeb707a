/*
 * Tells which canvases are live, what each draws and at what scale. Enabling a canvas appends it
 * to a list held by the current engine context and disabling takes it off; ActiveCanvases prunes,
 * filters and sorts that list, and GraphicsInDrawOrder places the canvas rectangle before walking
 * the hierarchy below it. Scale and root lookups climb the parents instead, so they need no
 * registration.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

GameObject* Canvas::FindOrCreate(const std::string& name, const std::string& fallback, GameObject& near) {
    // An object of that name without a Canvas counts as not found.
    if (GameObject* found = GameObject::Find(name); found && found->GetComponent<Canvas>()) return found;
    GameObject* canvas = near.scene() ? GameObject::CreateIn(*near.scene(), fallback) : GameObject::Create(fallback);
    canvas->AddComponent<Canvas>();
    return canvas;
}

namespace {
struct EnabledCanvases {
    std::vector<Ref<Canvas>> list;
};

std::vector<Ref<Canvas>>& Enabled() { return EngineContext::Current().Get<EnabledCanvases>().list; }

// Depth first, a parent ahead of its children, so children paint over it. `top` exempts the
// starting canvas from the nested-canvas test, which would otherwise end the walk at once.
void Collect(GameObject* g, std::vector<Graphic*>& out, bool top) {
    if (!g->activeInHierarchy()) return;
    if (!top && g->GetComponent<Canvas>()) return;  // a nested canvas draws on its own
    // A zero-scaled element has no area: neither it nor anything under it is drawn.
    if (!top && g->transform()) {
        const Vector3 s = g->transform()->localScale();
        if (s.x == 0 || s.y == 0) return;
    }
    for (auto& c : g->components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->isActiveAndEnabled()) out.push_back(gr);
    for (size_t i = 0; i < g->childCount(); ++i) Collect(g->child(i), out, false);
}
}  // namespace

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        Canvas* r = rootCanvas();
        return r && r != this ? r->scaleFactor() : 1.0f;
    }
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080.0f;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920.0f;
    float m = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f, 0.0f, 1.0f);
    float lw = std::log2(static_cast<float>(Screen::width()) / rw);
    float lh = std::log2(static_cast<float>(Screen::height()) / rh);
    // Averaging logarithms blends the two ratios as a geometric mean. With a width ratio of 2, a
    // height ratio of 1 and a match of 0.5, the result is 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (Canvas* c = g->GetComponent<Canvas>()) top = c;
    return top;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    if (transform()) {
        if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->Sync();
    }
    Collect(gameObject(), out, true);
    return out;
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    auto& list = Enabled();
    // The loop below dereferences each entry, so the dead ones must go first.
    std::erase_if(list, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    for (auto& r : list)
        if (r->isActiveAndEnabled()) out.push_back(r.get());
    // Equal orders keep their place in the list; a canvas that is re-enabled was appended anew and
    // follows its equals.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::OnEnable() {
    // The canvas lays out its children on a rectangle.
    gameObject()->AddComponent<RectTransform>();
    EventSystem::EnsureHooked();
    auto& list = Enabled();
    // Listing a canvas twice would return its graphics twice to a raycast.
    for (auto& r : list)
        if (r.get() == this) return;
    list.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

}  // namespace engine::ui
