#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace ZelkoTools {

// Rotation space of the turning components.
enum class RotationSpace { World, Self };

// Turns an Euler angle delta in a space: about the object's own axes or the world's.
inline void RotateIn(engine::Transform* t, engine::Vector3 eulerDeg, RotationSpace space) {
    if (space == RotationSpace::Self)
        t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(eulerDeg));
    else
        t->SetRotation(engine::Quaternion::Euler(eulerDeg) * t->rotation());
}

// Spins its object by RotateSpeed degrees per second.
class Rotate : public engine::Component {
public:
    Rotate() = default;
    Rotate(const Rotate&) = default;
    engine::Vector3 RotateSpeed;
    RotationSpace Space = RotationSpace::Self;
    bool ignoreTimescale = false;

    void Start() override;
    void Update() override;
};

}  // namespace ZelkoTools
