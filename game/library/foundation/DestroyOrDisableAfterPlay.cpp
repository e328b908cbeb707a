/*
 * Starts a timed wait whenever the object is enabled and cancels it on disabling, so an
 * interrupted effect does not trigger the removal.
 */
#include "game/library/foundation/DestroyOrDisableAfterPlay.h"

#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "game/library/foundation/ExtensionMethods.h"

namespace ZelkoTools {

void DestroyOrDisableAfterPlay::OnEnable() {
    if (!PS) return;
    // A duration of 2 at speed 2 with Delay 0.5 waits 1.5 seconds; a speed of zero or less counts
    // as 1.
    float speed = PS->simulationSpeed > 0 ? PS->simulationSpeed : 1.0f;
    m_pending = StartCoroutine(AfterPlayRoutine(double(PS->duration) / speed + Delay));
}

void DestroyOrDisableAfterPlay::OnDisable() {
    if (m_pending.IsRunning()) StopCoroutine(m_pending);
    m_pending = {};
}

engine::Routine DestroyOrDisableAfterPlay::AfterPlayRoutine(double seconds) {
    co_await engine::Wait(seconds);
    // Cleared first, because deactivating the object can lead to OnDisable, which would otherwise
    // stop this still running routine.
    m_pending = {};
    AfterPlay();
}

void DestroyOrDisableAfterPlay::AfterPlay() {
    if (bDestroy)
        ExtensionMethods::CustomDestroy(gameObject());
    else
        gameObject()->SetActive(false);
}

}  // namespace ZelkoTools
