#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

// Noise stage of a virtual camera on the same object: a smooth, deterministic wobble of the
// camera's position and aim. The profile gives the amplitudes at gain 1; amplitudeGain 0 is
// still. The same seed and time always give the same offsets.
class CameraNoise : public Component {
public:
    CameraNoise();
    CameraNoise(const CameraNoise&);

    float amplitudeGain = 0;
    float frequencyGain = 1;
    Vector3 positionAmplitude{0.02f, 0.02f, 0.02f};  // world units at gain 1
    Vector3 rotationAmplitude{1.5f, 1.5f, 0.5f};     // degrees (pitch, yaw, roll) at gain 1
    float frequency = 2.0f;                           // cycles per second at frequency gain 1
    uint32_t seed = 0;

    // The offsets at a time in seconds.
    Vector3 PositionOffset(double time) const;
    Vector3 RotationOffset(double time) const;  // Euler degrees

    // Smooth value noise in [-1, 1]; the same (seed, channel, t) always gives the same value.
    static float Noise1(uint32_t seed, uint32_t channel, double t);
};

}  // namespace engine
