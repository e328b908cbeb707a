/*
 * Animates the boost button on two bus events and turns its first click into a raised speed-up
 * event. Show, Hide and Click all tween the same transform's scale, and Click's punch has no end,
 * so Hide has to clear what is running before it shrinks the button. The activated flag is never
 * reset here, so one component gives one boost.
 */
#include "game/stages/tattoo/TattooMachineSpeedBoosterButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/core/EventBus.h"

void TattooMachineSpeedBoosterButton::Awake() { _rectTransform = gameObject()->GetComponent<engine::ui::RectTransform>(); }

void TattooMachineSpeedBoosterButton::OnEnable() {
    EventBus::OnTattooMachineSpeedBoosterButtonShowed.Subscribe<&TattooMachineSpeedBoosterButton::Show>(this);
    EventBus::OnTattooMachineSpeedBoosterButtonHided.Subscribe<&TattooMachineSpeedBoosterButton::Hide>(this);
}

void TattooMachineSpeedBoosterButton::OnDisable() {
    EventBus::OnTattooMachineSpeedBoosterButtonShowed.Unsubscribe<&TattooMachineSpeedBoosterButton::Show>(this);
    EventBus::OnTattooMachineSpeedBoosterButtonHided.Unsubscribe<&TattooMachineSpeedBoosterButton::Hide>(this);
}

void TattooMachineSpeedBoosterButton::Show() {
    engine::Transform* t = transform();
    // The second tween starts 0.25 s later, when the transform may be gone, so the callback holds
    // a Ref and tests it.
    engine::Ref<engine::Transform> ref = t;
    engine::TransformTweens::Scale(t, {1.2f, 1.2f, 1}, 0.25f).OnComplete([ref] {
        if (ref) engine::TransformTweens::Scale(ref.get(), {1, 1, 1}, 0.1f);
    });
    engine::Log::Info("Speed booster shown");
}

void TattooMachineSpeedBoosterButton::Hide() {
    // Without the kill, the endless loop begun in Click would go on writing the scale against the
    // shrink.
    engine::Tweens::Kill(transform());
    engine::TransformTweens::Scale(transform(), {0, 0, 1}, 0.1f);
}

void TattooMachineSpeedBoosterButton::OnPointerClick(engine::ui::PointerEventData&) { Click(); }

void TattooMachineSpeedBoosterButton::Click() {
    if (_isActivated) return;
    _isActivated = true;
    engine::TransformTweens::PunchScale(transform(), {0.15f, 0.15f, 0}, 0.3f, 1, 1)
        .SetEase(engine::Ease::InElastic)
        .SetLoops(-1, engine::LoopType::Restart);
    EventBus::OnTattooMachineSpeedIncreased.Raise();
    if (auto* sender = AppMetricaEventSender::Instance()) sender->SendSpeedBoosterEvent();
    engine::Log::Info("Speed booster used");
}
