/*
 * Runs TickRoutine from a coroutine: once after the initial delay, then again after each wait,
 * until the flag is cleared or the coroutine is stopped.
 */
#include "game/library/foundation/WithTickingCoroutine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"

namespace ZelkoTools {

void WithTickingCoroutine::ToggleTickCoroutine(bool bRun, float InitialDelayInSec) {
    InitialDelayTimeInSec = InitialDelayInSec;
    if (bRun) {
        if (m_tickHandle.IsRunning()) {
            engine::Log::Error("Coroutine is already running! ({})", gameObject() ? gameObject()->name() : "");
            return;
        }
        // The interval is fixed here, so a change to TickDeltaTimeInSec applies from the next
        // start.
        m_cachedWait = TickDeltaTimeInSec;
        bTickCoroutineIsRunning = true;
        m_tickHandle = StartCoroutine(Tick());
    } else if (m_tickHandle.IsRunning()) {
        bTickCoroutineIsRunning = false;
        StopCoroutine(m_tickHandle);
        m_tickHandle = {};
    }
}

engine::Routine WithTickingCoroutine::Tick() {
    co_await engine::Wait(InitialDelayTimeInSec);
    while (bTickCoroutineIsRunning) {
        // With a delay of 2 and an interval of 1 the calls come about 2, 3 and 4 seconds after the
        // start.
        TickRoutine();
        co_await engine::Wait(m_cachedWait);
    }
    m_tickHandle = {};
}

}  // namespace ZelkoTools
