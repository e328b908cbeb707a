#include "game/stages/ink/InkBarLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void InkBarLayout::LateUpdate() {
    // A cheap signature of the children: their count and the identity of each in order.
    // Unsigned, so the hash wraps instead of overflowing.
    uint64_t sig = gameObject()->childCount();
    for (size_t i = 0; i < gameObject()->childCount(); ++i)
        sig = sig * 31 + static_cast<uint64_t>(gameObject()->child(i)->id().index) * 7 +
              (gameObject()->child(i)->activeSelf() ? 1 : 0);
    if (sig != _laidOut) {
        _laidOut = sig;
        Layout();
    }
}

void InkBarLayout::Layout() {
    auto* content = gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!content) return;
    float x = padding;
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        engine::GameObject* c = gameObject()->child(i);
        if (!c->activeSelf()) continue;
        auto* rt = c->GetComponent<engine::ui::RectTransform>();
        if (!rt) continue;
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({x + itemWidth * 0.5f, 0});
        x += itemWidth + spacing;
    }
    x += padding - spacing;
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({x, 0});
    // Keeps the scrollbar's page size in step with the new width.
    if (engine::ui::ScrollRect* scroll = scrollRect.get())
        scroll->SetHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition());
}
