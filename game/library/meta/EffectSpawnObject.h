#pragma once
#include "game/library/meta/AEffect.h"

namespace ZelkoTools {

// An effect that spawns the asset templates named in its payload at the instigator.
class EffectSpawnObject : public AEffect {
public:
    using AEffect::AEffect;
    void Activate(engine::GameObject* a_instigator) override;
};

}  // namespace ZelkoTools
