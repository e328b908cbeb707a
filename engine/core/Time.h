#pragma once
#include <cstdint>

#include "engine/core/EngineContext.h"

namespace engine {

// Frame time as game code reads it. The engine loop writes it once a frame from its clock
// (a fixed step in headless runs and tests, the real clock in the window). The values belong to
// the engine context, so every run starts at zero.
class Time {
public:
    static float time() { return static_cast<float>(S().time); }
    static double timeAsDouble() { return S().time; }
    static float deltaTime() { return S().deltaTime; }
    static float unscaledTime() { return static_cast<float>(S().unscaledTime); }
    static float unscaledDeltaTime() { return S().unscaledDeltaTime; }
    static float timeScale() { return S().timeScale; }
    static void SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
    static uint64_t frameCount() { return S().frameCount; }
    static float timeSinceLevelLoad() { return static_cast<float>(S().time - S().levelLoadTime); }
    // Unscaled seconds since the engine started, advanced by the same clock as the frames.
    static double realtimeSinceStartup() { return S().unscaledTime; }

    // Engine internals.
    static void Reset();
    static void Advance(double unscaledDelta);
    static void MarkLevelLoaded() { S().levelLoadTime = S().time; }

private:
    struct State {
        double time = 0;
        double unscaledTime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        uint64_t frameCount = 0;
        double levelLoadTime = 0;
    };
    static State& S() { return EngineContext::Current().Get<State>(); }
};

}  // namespace engine
