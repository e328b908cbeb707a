/*
 * Runs particles on the CPU. OnEnable only leaves a note; the next Update acts on it and then
 * calls Simulate, which ages and moves the live particles before emitting new ones through Spawn.
 * Play resets the cycle's clock, the carried fraction and the burst index, which Simulate then
 * advances together. Emit goes straight to Spawn, outside the cycle.
 */
#include "engine/scene3d/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// Copies the settings only. Particles, clock and play state start fresh, so a copy of a running
// effect is stopped until it is played or enabled. A new setting has to be added to this list, or
// copies will lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o), duration(o.duration), loop(o.loop), playOnAwake(o.playOnAwake), simulationSpeed(o.simulationSpeed),
      startDelay(o.startDelay), startLifetime(o.startLifetime), startLifetimeMax(o.startLifetimeMax),
      startSpeed(o.startSpeed), startSpeedMax(o.startSpeedMax), startSize(o.startSize), startSizeMax(o.startSizeMax),
      startColor(o.startColor), randomBetweenColors(o.randomBetweenColors), startColorMax(o.startColorMax),
      gravityModifier(o.gravityModifier), maxParticles(o.maxParticles), useUnscaledTime(o.useUnscaledTime),
      rateOverTime(o.rateOverTime), bursts(o.bursts), shapeAngle(o.shapeAngle), shapeRadius(o.shapeRadius) {}

void ParticleSystem::OnEnable() { _playOnEnablePending = true; }

void ParticleSystem::Play(bool withChildren) {
    _playing = true;
    _paused = false;
    _time = 0;
    _elapsed = 0;
    _emitCarry = 0;
    _nextBurst = 0;
    // Simulate walks the bursts with a single index and stops at the first one not yet due, so
    // they must be in time order.
    std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    if (withChildren)
        for (auto* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (ps != this) ps->Play(false);
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    _playing = false;
    _paused = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
    if (withChildren)
        for (auto* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (ps != this) ps->Stop(false, behavior);
}

void ParticleSystem::Pause(bool withChildren) {
    _paused = true;
    if (withChildren)
        for (auto* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (ps != this) ps->Pause(false);
}

void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    if (withChildren)
        for (auto* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (ps != this) ps->Clear(false);
}

// A maximum at or below the minimum, such as the default -1, means a fixed value, and no random
// number is used up.
float ParticleSystem::Draw(float lo, float hi) const { return hi > lo ? Random::Range(lo, hi) : lo; }

void ParticleSystem::Spawn(int count) {
    Transform* t = transform();
    Vector3 origin = t->position();
    Quaternion rot = t->rotation();
    for (int n = 0; n < count && static_cast<int>(_particles.size()) < maxParticles; ++n) {
        // A direction within the cone around +Y, uniform over the cap's area.
        float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
        // Drawing the cosine evenly, not the angle, keeps directions from crowding around the
        // axis. An angle of 0 gives cosMax 1 and straight up; 90 gives 0 and a half sphere; 180
        // gives -1 and the full sphere.
        float cosT = 1 - Random::Value() * (1 - cosMax);
        // Rounding can push the difference slightly below zero, where the root would be NaN.
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float phi = Random::Value() * 2 * Mathf::PI;
        Vector3 dir{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
        Vector3 offset;
        if (shapeRadius > 0) {
            // The root spreads particles evenly over the disc: a draw of 0.25 gives half the
            // radius, and the disc inside that holds a quarter of the area.
            float r = shapeRadius * std::sqrt(Random::Value());
            float a = Random::Value() * 2 * Mathf::PI;
            offset = {r * std::cos(a), 0, r * std::sin(a)};
        }
        Particle p;
        // Position and velocity are stored in world space, so particles already out don't follow
        // the object when it moves or turns.
        p.position = origin + rot * offset;
        p.velocity = rot * dir * Draw(startSpeed, startSpeedMax);
        p.lifetime = std::max(1e-3f, Draw(startLifetime, startLifetimeMax));
        p.size = Draw(startSize, startSizeMax);
        p.color = randomBetweenColors ? Color::Lerp(startColor, startColorMax, Random::Value()) : startColor;
        _particles.push_back(p);
        ++_emittedTotal;
    }
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count);
}

void ParticleSystem::Simulate(float seconds) {
    float dt = seconds * simulationSpeed;
    if (dt <= 0) return;
    // Age and move what lives, then emit for this step.
    Vector3 g = Vector3::down() * (9.81f * gravityModifier);
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles in the same step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Comes after the ageing, so particles left over from a stopped effect still fly on and
    // expire.
    if (!_playing || _paused) return;
    _elapsed += dt;
    if (_elapsed < startDelay) return;
    // Only time past the delay counts towards emission. With a delay of 1, going from 0.9 to 1.1
    // in one step emits for 0.1 seconds.
    float step = std::min(dt, _elapsed - startDelay);
    // One step may cross the end of a cycle. With duration 5, _time 4.9 and a step of 0.3, the
    // first pass covers 0.1 and wraps, and the second covers the other 0.2.
    while (step > 0 && _playing) {
        float left = duration - _time;
        float part = std::min(step, std::max(left, 0.0f));
        float from = _time;
        _time += part;
        step -= part;
        // The index moves on past each burst handled, so one that falls exactly between two steps
        // fires once in a cycle.
        for (; _nextBurst < bursts.size() && bursts[_nextBurst].time <= _time; ++_nextBurst)
            if (bursts[_nextBurst].time >= from) Spawn(bursts[_nextBurst].count);
        // Carries the fraction of a particle over to later steps. At rate 10 and steps of 0.016
        // each adds 0.16, so the seventh reaches 1.12, spawns one and keeps 0.12.
        _emitCarry += rateOverTime * part;
        int n = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(n);
        Spawn(n);
        if (_time >= duration) {
            if (loop && duration > 0) {
                _time = 0;
                _nextBurst = 0;
            } else {
                _playing = false;  // the last particles live out their lifetimes
            }
        }
        if (part <= 0 && step > 0 && !(loop && duration > 0)) break;
    }
}

void ParticleSystem::Update() {
    if (_playOnEnablePending) {
        _playOnEnablePending = false;
        // An effect already started by hand since it was enabled is not restarted.
        if (playOnAwake && !_playing) Play(false);
    }
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::OnDisable() {
    // A deactivated effect vanishes and does not carry on where it was when shown again.
    _particles.clear();
    _playing = _paused = _playOnEnablePending = false;
}

}  // namespace engine
