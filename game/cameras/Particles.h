#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/ParticleSystem.h"
#include "game/cameras/ParticlesType.h"

// Plays the celebration particle effects on request.
class Particles : public engine::Component {
public:
    using Type = ParticlesType;

    Particles() = default;
    Particles(const Particles&) = default;

    void OnEnable() override;
    void OnDisable() override;

    // Handler: plays the effect of that type from its start.
    void Call(Type type);

    // Scene setting, indexed by `Type`.
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
};
