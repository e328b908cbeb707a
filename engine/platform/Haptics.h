#pragma once
#include <vector>

namespace engine {

// The preset patterns a phone's haptics library offers.
enum class HapticPattern { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

// Vibration: presets, single emphasis pulses, continuous haptics that can be updated while they
// run, stop, and an enable switch. Every played request is recorded; on the desktop it also
// rumbles the first game controller (or haptic device) SDL finds, when there is one.
class Haptics {
public:
    struct Event {
        enum class Kind { Preset, Emphasis, ContinuousStart, ContinuousUpdate, Stop };
        Kind kind = Kind::Preset;
        HapticPattern pattern = HapticPattern::Selection;
        float amplitude = 0;  // 0..1
        float frequency = 0;  // 0..1
        float duration = 0;   // seconds (continuous; <= 0 runs until stopped)
        double time = 0;      // unscaled game time of the request
    };

    static void PlayPreset(HapticPattern pattern);
    static void PlayEmphasis(float amplitude, float frequency);
    static void PlayContinuous(float amplitude, float frequency, float durationSeconds);
    // Changes a running continuous haptic; ignored when none runs.
    static void UpdateContinuous(float amplitude, float frequency);
    static void Stop();
    static bool IsContinuousPlaying();

    // Disabled: requests are ignored (not recorded) and a running continuous haptic stops.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static const std::vector<Event>& History();
    static void ClearHistory();
    // Whether a rumble device was found (false headless or without one).
    static bool HasDevice();
};

}  // namespace engine
