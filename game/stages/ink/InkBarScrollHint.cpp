/*
 * Keeps the scroll hint off the tutorial level and elsewhere lets the bus dismiss it; Hide
 * deactivates the object, which also ends its subscription through OnDisable.
 */
#include "game/stages/ink/InkBarScrollHint.h"

#include "engine/core/GameObject.h"
#include "game/core/EventBus.h"
#include "game/core/GameInstance.h"

void InkBarScrollHint::OnEnable() {
    if (GameInstance::Exist() && GameInstance::IsTutorialLevel()) {
        gameObject()->SetActive(false);
        return;
    }
    EventBus::OnScrollTooltipHided.Subscribe<&InkBarScrollHint::Hide>(this);
}

void InkBarScrollHint::OnDisable() { EventBus::OnScrollTooltipHided.Unsubscribe<&InkBarScrollHint::Hide>(this); }

void InkBarScrollHint::Hide() { gameObject()->SetActive(false); }
