/*
 * Starts a skill's cooldown and activates its effects by id, allies first; a null controller skips
 * its side.
 */
#include "game/library/meta/ASkill.h"

#include "game/library/meta/EffectsController.h"

namespace ZelkoTools {

void ASkill::Use(engine::GameObject* a_instigator, EffectsController* a_allyController, EffectsController* a_enemyController) {
    // An earlier cooldown is not tested here, so the caller decides whether the skill may be used.
    RemainedCooldown = data.cooldown;
    if (a_allyController)
        for (const auto& id : data.allyEffects) a_allyController->ActivateEffect(a_instigator, id);
    if (a_enemyController)
        for (const auto& id : data.enemyEffects) a_enemyController->ActivateEffect(a_instigator, id);
}

}  // namespace ZelkoTools
