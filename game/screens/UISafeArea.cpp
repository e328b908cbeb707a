/*
 * Keeps a UI rectangle inside the usable part of the screen. Refresh polls the safe area each
 * frame and calls ApplySafeArea only when it differs from the last one applied, which turns pixels
 * into anchors. In the development editor a simulated device can replace the real area.
 */
#include "game/screens/UISafeArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"

namespace {
// Safe areas of simulated devices as fractions of the screen: portrait, landscape.
constexpr engine::Rect kSimulated[2][2] = {
    {{0, 0.04187192f, 1, 0.9039409f}, {0.054187194f, 0.056f, 0.89162564f, 0.944f}},
    {{0, 0.03794643f, 1, 0.9129464f}, {0.04910714f, 0.050724637f, 0.90178573f, 0.9492754f}},
};
}  // namespace

void UISafeArea::Awake() {
    Panel = GetComponent<engine::ui::RectTransform>();
    if (!Panel) {
        engine::Log::Warning("Cannot apply safe area - no RectTransform found on {}", gameObject()->name());
        engine::Object::Destroy(gameObject());
        return;
    }
    Refresh();
}

void UISafeArea::Update() {
    Refresh();
}

void UISafeArea::Refresh() {
    if (!Panel) return;
    const engine::Rect safe = GetSafeArea();
    if (safe.x != LastSafeArea.x || safe.y != LastSafeArea.y || safe.width != LastSafeArea.width ||
        safe.height != LastSafeArea.height)
        ApplySafeArea(safe);
}

engine::Rect UISafeArea::GetSafeArea() const {
    engine::Rect safe = engine::Screen::safeArea();
    if (s_developmentEditor && Sim != SimDevice::None) {
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        // The row is the device and the column the orientation; a square screen counts as
        // portrait.
        const engine::Rect& n = kSimulated[Sim == SimDevice::iPhoneX ? 0 : 1][w > h ? 1 : 0];
        safe = {w * n.x, h * n.y, w * n.width, h * n.height};
    }
    return safe;
}

void UISafeArea::ApplySafeArea(engine::Rect r) {
    // Stored before the changes below, because Refresh compares it with the unmodified safe area.
    LastSafeArea = r;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Also taken from the unmodified area: height 1920 with a safe area from y = 60 and 1800 high
    // leaves 60 at the top.
    _topCutoutArea = h - r.height - r.y;
    if (!ConformX) {
        r.x = 0;
        r.width = w;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = h;
    } else if (BannerReserve > 0) {
        // Scaled by width: a reserve of 150 on a screen 540 wide takes 75 pixels. The cap keeps
        // the remaining height from going negative.
        const float banner = std::min(BannerReserve * w / 1080.0f, r.height);
        r.y += banner;
        r.height -= banner;
    }
    Panel->SetAnchors({r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h});
}
