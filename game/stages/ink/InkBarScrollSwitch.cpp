/*
 * Waits after being enabled, then listens for one scroll change, which drops the listener and
 * raises the hide event.
 */
#include "game/stages/ink/InkBarScrollSwitch.h"

#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"

void InkBarScrollSwitch::OnEnable() { StartCoroutine(Listen()); }

void InkBarScrollSwitch::OnDisable() {
    // Ends a wait still in progress, which would otherwise add a listener after the switch was
    // turned off.
    StopAllCoroutines();
    Stop();
}

engine::Routine InkBarScrollSwitch::Listen() {
    co_await engine::Wait(1.25);
    engine::ui::ScrollRect* scroll = _scrollRect.get();
    if (!scroll || _listener) co_return;
    _listener = scroll->onValueChanged.AddListener([self = engine::Ref<InkBarScrollSwitch>(this)](engine::Vector2) {
        if (InkBarScrollSwitch* s = self.get()) {
            // Removed before the event is raised, so a longer drag does not raise it again.
            s->Stop();
            EventBus::OnScrollTooltipHided.Raise();
        }
    });
}

void InkBarScrollSwitch::Stop() {
    if (engine::ui::ScrollRect* scroll = _scrollRect.get(); scroll && _listener) scroll->onValueChanged.RemoveListener(_listener);
    _listener = 0;
}
