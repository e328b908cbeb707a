/*
 * Walks the direct children of its object once at start and adds a `UISafeArea` to those that fill
 * the screen, skipping the listed exceptions.
 */
#include "game/screens/SafeAreaFitter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/UISafeArea.h"

void SafeAreaFitter::Start() {
    int fitted = 0;
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        engine::GameObject* child = gameObject()->child(i);
        if (std::any_of(_wholeScreen.begin(), _wholeScreen.end(), [child](const auto& r) { return r.get() == child; }))
            continue;
        auto* rt = child->GetComponent<engine::ui::RectTransform>();
        // A panel that already has a `UISafeArea` keeps it with its own settings.
        if (!rt || child->GetComponent<UISafeArea>()) continue;
        // Full-screen means anchors of exactly (0,0) to (1,1); offsets are not looked at.
        if (!(rt->anchorMin() == engine::Vector2{0, 0} && rt->anchorMax() == engine::Vector2{1, 1})) continue;
        auto* safe = child->AddComponent<UISafeArea>();
        // Set before `Refresh`, so that the first fit already counts the banner.
        safe->BannerReserve = _bannerReserve;
        safe->Refresh();
        ++fitted;
    }
    engine::Log::Debug("{} panels of {} fitted to the safe area", fitted, gameObject()->name());
}
