/*
 * Turns tooltip events on the bus into activating and deactivating scene objects, listening only
 * while enabled and remembering the last object shown so that a hide request has a target.
 */
#include "game/screens/TooltipSelector.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"

void TooltipSelector::OnEnable() {
    EventBus::OnTooltipActivityChanged.Subscribe<&TooltipSelector::ChangeTooltipActivity>(this);
}

void TooltipSelector::OnDisable() {
    EventBus::OnTooltipActivityChanged.Unsubscribe<&TooltipSelector::ChangeTooltipActivity>(this);
}

void TooltipSelector::ChangeTooltipActivity(Type type, bool isActive) {
    if (isActive) {
        // A negative value turns into a huge size_t, so the one bounds check rejects it along with
        // types beyond the list; an empty slot ends in the same warning.
        const auto index = static_cast<size_t>(type);
        engine::GameObject* tooltip = index < _tooltips.size() ? _tooltips[index].get() : nullptr;
        if (!tooltip) {
            engine::Log::Warning("No tooltip of kind {} to show", EnumName(type));
            return;
        }
        _currentTooltip = tooltip;
        _currentType = type;
        tooltip->SetActive(true);
        engine::Log::Info("Tooltip shown: {}", EnumName(type));
        return;
    }
    engine::GameObject* current = _currentTooltip.get();
    if (!current || !current->activeSelf()) return;
    current->SetActive(false);
    engine::Log::Info("Tooltip hidden: {}", EnumName(_currentType));
}
