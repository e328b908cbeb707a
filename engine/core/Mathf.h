/*
 * Stateless scalar maths in which the interpolators funnel through Clamp01 and the cyclic helpers,
 * PingPong and DeltaAngle, build on Repeat.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Scalar helpers with the conventions game code expects (degrees, clamped lerps).
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1e-6f;

    // The upper bound is applied last, so hi wins if lo exceeds hi.
    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    static int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) {
        // A near-empty range gives 0 instead of dividing by zero; reversed ranges work, so (10, 0,
        // 2.5) gives 0.75.
        return std::fabs(b - a) < Epsilon ? 0.0f : Clamp01((v - a) / (b - a));
    }
    static float MoveTowards(float cur, float target, float maxDelta) {
        // Landing exactly on target within the last step prevents overshoot and jitter around it.
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + (target > cur ? maxDelta : -maxDelta);
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with magnitude above 1: about 0.001 at 1000, never below 1e-6.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    // Floor wraps negatives upward: (-30, 360) gives 330. Length must be non-zero; rounding can
    // return length itself.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length) {
        // Folds a double-length cycle: t = 4, length = 3 gives 3 - |4 - 3| = 2.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference between two angles in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 350 to 10, -340 wraps to 20.
        float d = Repeat(target - current, 360.0f);
        return d > 180.0f ? d - 360.0f : d;
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return from + (to - from) * t;
    }
    // Halves round away from zero: -2.5 gives -3.
    static int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    // Zero counts as positive.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace engine
