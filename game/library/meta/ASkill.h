#pragma once
#include <string>

#include "game/library/meta/SkillData.h"

namespace engine {
class GameObject;
}

namespace ZelkoTools {

class EffectsController;

// A usable skill: fires its effects and cools down while its owner calls Update.
class ASkill {
public:
    SkillData data;
    float RemainedCooldown = 0;

    explicit ASkill(SkillData a_data) : data(std::move(a_data)) {}

    float CooldownRemainedPercent() const { return data.cooldown > 0 ? RemainedCooldown / data.cooldown : 0.0f; }
    const std::string& ID() const { return data.id; }

    // Does not check the cooldown; callers do.
    void Use(engine::GameObject* a_instigator, EffectsController* a_allyController, EffectsController* a_enemyController);
    void Update(float a_deltaTime) {
        if (RemainedCooldown > 0) RemainedCooldown -= a_deltaTime;
    }
};

}  // namespace ZelkoTools
