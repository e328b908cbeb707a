#pragma once
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"
#include "game/library/foundation/Rotate.h"

namespace ZelkoTools {

// Turns its object once before its first frame, by Angles or by a random share of them.
class RotateOnStart : public engine::Component {
public:
    RotateOnStart() = default;
    RotateOnStart(const RotateOnStart&) = default;
    bool bRandomBetween = false;
    bool bUseNegativesInRandom = false;
    engine::Vector3 Angles;
    RotationSpace Space = RotationSpace::Self;

    void Start() override {
        engine::Vector3 a = Angles;
        if (bRandomBetween) {
            auto pick = [&](float angle) {
                return engine::Random::Range(bUseNegativesInRandom ? -angle : 0.0f, angle);
            };
            a = engine::Vector3(pick(Angles.x), pick(Angles.y), pick(Angles.z));
        }
        RotateIn(transform(), a, Space);
    }
};

}  // namespace ZelkoTools
