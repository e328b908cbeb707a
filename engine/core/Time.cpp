/*
 * Steps the frame clock, keeping scaled and unscaled time side by side, and resets it.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() { S() = State{}; }

void Time::Advance(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    State& s = S();
    ++s.frameCount;
    s.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    s.unscaledTime += unscaledDelta;
    // At timeScale 0.5 a step of 0.02 s adds 0.01 s to time.
    double scaled = unscaledDelta * s.timeScale;
    s.deltaTime = static_cast<float>(scaled);
    s.time += scaled;
}

}  // namespace engine
