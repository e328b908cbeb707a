#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

// Fits its rectangle to the screen's safe area (the part clear of notches and cut-outs) by its
// anchors, every frame the safe area changes.
class UISafeArea : public engine::Component {
public:
    enum class SimDevice : int { None = 0, iPhoneX = 1, iPhoneXsMax = 2 };
    // Development simulation of a notched device; it has no effect outside development builds.
    static inline SimDevice Sim = SimDevice::None;
    static inline bool s_developmentEditor = false;

    UISafeArea() = default;
    UISafeArea(const UISafeArea& o)
        : engine::Component(o), ConformX(o.ConformX), ConformY(o.ConformY), BannerReserve(o.BannerReserve) {}

    void Awake() override;
    void Update() override;
    void Refresh();

    // Screen height above the safe area: how much the top cut-out takes.
    float TopCutoutArea() const { return _topCutoutArea; }

    engine::Ref<engine::ui::RectTransform> Panel;
    engine::Rect LastSafeArea{0, 0, 0, 0};
    bool ConformX = true, ConformY = true;
    // Height kept clear at the bottom of the safe area for the banner ad, in reference pixels
    // (the banner is sized by the screen's width); 0 keeps nothing.
    float BannerReserve = 0;

private:
    engine::Rect GetSafeArea() const;
    void ApplySafeArea(engine::Rect r);
    float _topCutoutArea = 0;
};
