#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

// One live particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color = Color::white();
    float size = 1;
    float rotation = 0;  // degrees around the view axis
    float lifetime = 1;  // seconds it lives in all
    float age = 0;       // seconds lived
    float remaining() const { return lifetime - age; }
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// A particle effect: emits for `duration` seconds (again and again when looping) at a rate and
// in bursts, particles fly from a cone around the object's +Y (a sphere when the angle is 180)
// and fall with gravity. Every random draw goes through engine::Random. Simulated once a frame
// in its Update; `particles()` is what the renderer draws.
class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&);

    // Main settings.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float simulationSpeed = 1.0f;
    float startDelay = 0;
    float startLifetime = 5.0f;
    float startLifetimeMax = -1;  // above startLifetime: a random lifetime in between
    float startSpeed = 5.0f;
    float startSpeedMax = -1;
    float startSize = 1.0f;
    float startSizeMax = -1;
    Color startColor = Color::white();
    bool randomBetweenColors = false;
    Color startColorMax = Color::white();
    float gravityModifier = 0;  // times 9.81 downward
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    // Emission and shape.
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float shapeAngle = 25.0f;   // degrees from +Y
    float shapeRadius = 0.0f;   // emission from a disc of this radius

    // Starts emitting from the beginning of the cycle (also when already playing); with
    // `withChildren` the particle systems below do the same.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Spawns `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);
    // Advances by `seconds` of simulation time (before simulationSpeed).
    void Simulate(float seconds);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    float time() const { return _time; }  // seconds into the current cycle
    size_t particleCount() const { return _particles.size(); }
    const std::vector<Particle>& particles() const { return _particles; }
    uint64_t emittedTotal() const { return _emittedTotal; }

    // With playOnAwake the effect starts in the first frame after it is enabled, so whoever
    // builds it can still change its settings (or switch playOnAwake off) first.
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Spawn(int count);
    float Draw(float lo, float hi) const;
    std::vector<Particle> _particles;
    float _time = 0;
    float _elapsed = 0;  // since Play, delay included
    float _emitCarry = 0;
    size_t _nextBurst = 0;
    bool _playing = false;
    bool _paused = false;
    bool _playOnEnablePending = false;
    uint64_t _emittedTotal = 0;
};

}  // namespace engine
