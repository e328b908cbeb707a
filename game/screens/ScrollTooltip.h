#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/Animator.h"

// The scroll hint over the pack bar: shown when enabled (not on the tutorial level), hidden on
// `OnScrollTooltipHided`.
class ScrollTooltip : public engine::Component {
public:
    ScrollTooltip() = default;
    ScrollTooltip(const ScrollTooltip&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Hide();

    engine::Ref<engine::Animator> _animator;

private:
    engine::Routine DeactivateLater();
    int _show = 0, _hide = 0;
    bool _subscribed = false;
};
