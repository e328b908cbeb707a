#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/screens/TooltipSelectorType.h"

// Shows and hides the gesture tooltips on the bus's `OnTooltipActivityChanged`: showing one makes
// it the current tooltip (one shown earlier stays up); hiding hides the current one, whatever kind
// the caller names.
class TooltipSelector : public engine::Component {
public:
    using Type = TooltipSelectorType;

    TooltipSelector() = default;
    TooltipSelector(const TooltipSelector&) = default;

    void OnEnable() override;
    void OnDisable() override;

    void ChangeTooltipActivity(Type type, bool isActive);

    engine::GameObject* currentTooltip() const { return _currentTooltip.get(); }

    // Scene settings: one object per type, indexed by its value.
    std::vector<engine::Ref<engine::GameObject>> _tooltips;

private:
    engine::Ref<engine::GameObject> _currentTooltip;
    Type _currentType = Type::Any;  // the kind of `_currentTooltip`, for the log
};
