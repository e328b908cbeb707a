#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    s_time = s_unscaledTime = 0;
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_timeScale = 1;
    s_frameCount = 0;
    s_levelLoadTime = 0;
}

void Time::Advance(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    ++s_frameCount;
    s_unscaledDeltaTime = static_cast<float>(unscaledDelta);
    s_unscaledTime += unscaledDelta;
    double scaled = unscaledDelta * s_timeScale;
    s_deltaTime = static_cast<float>(scaled);
    s_time += scaled;
}

}  // namespace engine
