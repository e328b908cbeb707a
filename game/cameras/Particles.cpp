/*
 * Starts the particle effect whose slot number matches the type carried by the event.
 */
#include "game/cameras/Particles.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"

void Particles::OnEnable() { EventBus::OnParticleCalled.Subscribe<&Particles::Call>(this); }

void Particles::OnDisable() { EventBus::OnParticleCalled.Unsubscribe<&Particles::Call>(this); }

void Particles::Call(Type type) {
    const int index = static_cast<int>(type);
    // The list length comes from the scene, so a valid type can still lack a slot or have an empty
    // one.
    if (index < 0 || static_cast<size_t>(index) >= _particles.size() || !_particles[static_cast<size_t>(index)]) {
        engine::Log::Warning("Particles: no effect is set for type {}; nothing is played", index);
        return;
    }
    _particles[static_cast<size_t>(index)]->Play();
}
