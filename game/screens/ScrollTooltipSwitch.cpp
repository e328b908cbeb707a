/*
 * Waits 1.25 s after Start, then listens to the scroll view for one value change and passes it on
 * through the event bus. The handler removes itself before raising the event, so one scroll raises
 * it once, and OnDestroy drops a listener that no scroll has used up.
 */
#include "game/screens/ScrollTooltipSwitch.h"

#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"

void ScrollTooltipSwitch::Awake() {
    _scrollRect = GetComponent<engine::ui::ScrollRect>();
}

void ScrollTooltipSwitch::Start() {
    StartCoroutine(ListenLater());
}

void ScrollTooltipSwitch::OnDestroy() {
    StopListening();
}

engine::Routine ScrollTooltipSwitch::ListenLater() {
    co_await engine::Wait(1.25f);
    engine::ui::ScrollRect* scroll = _scrollRect.get();
    // The scroll view may have gone during the wait, so the reference is resolved only after it.
    if (!scroll || _isSubscribed) co_return;
    scroll->onValueChanged.AddListener<&ScrollTooltipSwitch::OnScrolled>(this);
    _isSubscribed = true;
}

void ScrollTooltipSwitch::OnScrolled(engine::Vector2) {
    StopListening();
    EventBus::OnScrollTooltipHided.Raise();
}

void ScrollTooltipSwitch::StopListening() {
    if (!_isSubscribed) return;
    if (engine::ui::ScrollRect* scroll = _scrollRect.get())
        scroll->onValueChanged.RemoveListener<&ScrollTooltipSwitch::OnScrolled>(this);
    _isSubscribed = false;
}
