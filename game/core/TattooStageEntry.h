#pragma once
#include "engine/routine/Routine.h"

// The tattoo stage's entry routine. That stage is started by the stage loader rather than by its
// own enable hook, so its component implements this and the loader runs the routine.
class TattooStageEntry {
public:
    virtual ~TattooStageEntry() = default;
    virtual engine::Routine StartStageCoroutine() = 0;
};
