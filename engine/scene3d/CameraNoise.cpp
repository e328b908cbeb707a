/*
 * Turns a seed and a time into smooth pseudo-random offsets for position and rotation. Both
 * offsets sample Noise1 at the scaled time, on channels 0 to 2 for position and 3 to 5 for
 * rotation, so the axes differ. Noise1 keeps no state, so times can be sampled in any order.
 */
#include "engine/scene3d/CameraNoise.h"

#include <cmath>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Lattice(uint32_t seed, uint32_t channel, int64_t i) {
    uint32_t h = Hash(seed * 0x9E3779B9U ^ Hash(channel + 0x68E31DA4U) ^ Hash(static_cast<uint32_t>(i) + 0xB5297A4DU));
    // Maps the whole 32-bit range: 0 becomes -1 and 4294967295 becomes 1.
    return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
}

// Counted per engine context, so a replayed run in the same process shakes the same way.
struct NoiseSeeds {
    uint32_t counter = 0;
};

// Incrementing first makes the first input 1, since Hash leaves 0 as 0.
uint32_t NextSeed() { return Hash(++EngineContext::Current().Get<NoiseSeeds>().counter); }

}  // namespace

CameraNoise::CameraNoise() : seed(NextSeed()) {}
// A copy keeps the seed, so with equal settings it wobbles in step with its source.
CameraNoise::CameraNoise(const CameraNoise& o) = default;

float CameraNoise::Noise1(uint32_t seed, uint32_t channel, double t) {
    // Floor keeps the fraction non-negative for negative times: -0.25 gives i -1 and u 0.75.
    double f = std::floor(t);
    auto i = static_cast<int64_t>(f);
    auto u = static_cast<float>(t - f);
    float s = u * u * u * (u * (u * 6 - 15) + 10);  // quintic fade: smooth speed at the lattice points
    float a = Lattice(seed, channel, i), b = Lattice(seed, channel, i + 1);
    return a + (b - a) * s;
}

Vector3 CameraNoise::PositionOffset(double time) const {
    if (amplitudeGain == 0) return {};
    double t = time * frequency * frequencyGain;
    return Vector3{positionAmplitude.x * Noise1(seed, 0, t), positionAmplitude.y * Noise1(seed, 1, t),
                   positionAmplitude.z * Noise1(seed, 2, t)} *
           amplitudeGain;
}

Vector3 CameraNoise::RotationOffset(double time) const {
    if (amplitudeGain == 0) return {};
    double t = time * frequency * frequencyGain;
    return Vector3{rotationAmplitude.x * Noise1(seed, 3, t), rotationAmplitude.y * Noise1(seed, 4, t),
                   rotationAmplitude.z * Noise1(seed, 5, t)} *
           amplitudeGain;
}

}  // namespace engine
