#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace ZelkoTools {

// Base component that calls TickRoutine() every TickDeltaTimeInSec seconds while running.
class WithTickingCoroutine : public engine::Component {
public:
    WithTickingCoroutine() = default;
    WithTickingCoroutine(const WithTickingCoroutine& o)
        : engine::Component(o), InitialDelayTimeInSec(o.InitialDelayTimeInSec), TickDeltaTimeInSec(o.TickDeltaTimeInSec) {}

    float InitialDelayTimeInSec = 0;
    float TickDeltaTimeInSec = 1;
    bool bTickCoroutineIsRunning = false;

    // Starting while running logs "Coroutine is already running!" and changes nothing.
    void ToggleTickCoroutine(bool bRun, float InitialDelayInSec);
    virtual void TickRoutine() {}
    bool IsTicking() const { return m_tickHandle.IsRunning(); }

private:
    engine::Routine Tick();
    engine::RoutineHandle m_tickHandle;
    double m_cachedWait = 1;
};

}  // namespace ZelkoTools
