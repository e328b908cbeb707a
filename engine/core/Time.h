#pragma once
#include <cstdint>

namespace engine {

// Frame time as game code reads it. The engine loop writes it once a frame from its clock
// (a fixed step in headless runs and tests, the real clock in the window).
class Time {
public:
    static float time() { return static_cast<float>(s_time); }
    static double timeAsDouble() { return s_time; }
    static float deltaTime() { return s_deltaTime; }
    static float unscaledTime() { return static_cast<float>(s_unscaledTime); }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static uint64_t frameCount() { return s_frameCount; }
    static float timeSinceLevelLoad() { return static_cast<float>(s_time - s_levelLoadTime); }
    // Unscaled seconds since the engine started, advanced by the same clock as the frames.
    static double realtimeSinceStartup() { return s_unscaledTime; }

    // Engine internals.
    static void Reset();
    static void Advance(double unscaledDelta);
    static void MarkLevelLoaded() { s_levelLoadTime = s_time; }

private:
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_timeScale = 1;
    static inline uint64_t s_frameCount = 0;
    static inline double s_levelLoadTime = 0;
};

}  // namespace engine
