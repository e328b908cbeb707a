/*
 * Runs the needle stroke as tweens of local height: an event with true loops the move to -0.1281
 * without end, one with false kills that loop and settles at -0.109.
 */
#include "game/stages/tattoo/TattooNeedles.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventBus.h"

void TattooNeedles::OnEnable() { EventBus::OnTattooNeedlesMovementChanged.Subscribe<&TattooNeedles::ChangeMovement>(this); }

void TattooNeedles::OnDisable() {
    EventBus::OnTattooNeedlesMovementChanged.Unsubscribe<&TattooNeedles::ChangeMovement>(this);
    // The loop has no end of its own, so disabling must stop it.
    if (engine::Transform* n = _needles.get()) engine::Tweens::Kill(n);
}

void TattooNeedles::ChangeMovement(bool isActive) {
    engine::Transform* n = _needles.get();
    if (!n) return;
    if (isActive) {
        engine::TransformTweens::LocalMoveY(n, -0.1281f, 0.2f).SetLoops(-1, engine::LoopType::Restart);
        return;
    }
    engine::Tweens::Kill(n);
    engine::TransformTweens::LocalMoveY(n, -0.109f, 0.25f);
}
