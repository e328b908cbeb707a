/*
 * Plays a hint in through an animator trigger when its object is enabled, then waits for a bus
 * event to play it out and switch the object off. The subscription lives from OnEnable to
 * OnDisable; a flag records whether it was made, because a tutorial level turns the object off
 * before subscribing.
 */
#include "game/screens/ScrollTooltip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"
#include "game/core/GameInstance.h"

void ScrollTooltip::Awake() {
    _animator = GetComponent<engine::Animator>();
    _show = engine::Animator::StringToHash("Show");
    _hide = engine::Animator::StringToHash("Hide");
}

void ScrollTooltip::OnEnable() {
    if (GameInstance::Exist() && GameInstance::IsTutorialLevel()) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Animator* a = _animator.get()) a->SetTrigger(_show);
    EventBus::OnScrollTooltipHided.Subscribe<&ScrollTooltip::Hide>(this);
    _subscribed = true;
    engine::Log::Info("Scroll hint shown");
}

void ScrollTooltip::OnDisable() {
    if (_subscribed) EventBus::OnScrollTooltipHided.Unsubscribe<&ScrollTooltip::Hide>(this);
    _subscribed = false;
}

void ScrollTooltip::Hide() {
    if (engine::Animator* a = _animator.get()) a->SetTrigger(_hide);
    StartCoroutine(DeactivateLater());
}

engine::Routine ScrollTooltip::DeactivateLater() {
    // Deactivating at once would cut off the animation that the hide trigger has just started.
    co_await engine::Wait(0.1f);
    engine::Log::Info("Scroll hint hidden");
    gameObject()->SetActive(false);
}
