/*
 * Declares a component that owns running effects and applies them to attribute sets it merely
 * refers to. Each Update passes the frame time to Tick, where the queued work is done.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/library/foundation/Signal.h"
#include "game/library/meta/AEffect.h"
#include "game/library/meta/AttributeSet.h"
#include "game/library/meta/EffectsConfig.h"

namespace ZelkoTools {

// Runs effects on a group of attribute sets. Additions and removals are queued and take effect
// at the next tick (every frame, with the frame time).
class EffectsController : public engine::Component {
public:
    // Raised from Tick, also when the activation only extended an effect that was already active;
    // the argument is then the queued object, not the active one.
    Signal<std::shared_ptr<AEffect>> e_onEffectAdd;

    void BeginPlay(std::shared_ptr<const EffectsConfig> a_config, const std::vector<AttributeSet*>& a_sets);
    void EndPlay();
    void AddNewSet(AttributeSet* a_set);
    void RemoveSetFromList(AttributeSet* a_removeMe);

    void ActivateEffect(engine::GameObject* a_instigator, const std::string& a_effectId);
    std::shared_ptr<AEffect> GetEffect(const std::string& a_id) const;
    void RemoveEffectById(const std::string& a_id);
    void Tick(float a_deltaTime);

    void Update() override { Tick(engine::Time::deltaTime()); }

    const std::vector<std::shared_ptr<AEffect>>& ActiveEffects() const { return m_activeEffects; }
    const std::shared_ptr<const EffectsConfig>& Config() const { return m_config; }

private:
    void QueueRemoval(const std::shared_ptr<AEffect>& a_effect);

    std::shared_ptr<const EffectsConfig> m_config;
    // A reference can become empty while listed, so each use checks it first.
    std::vector<engine::Ref<AttributeSet>> m_sets;
    // Holds only effects with a duration; GetEffect searches this list and not the queue of
    // additions.
    std::vector<std::shared_ptr<AEffect>> m_activeEffects;
    std::vector<std::shared_ptr<AEffect>> m_toAdd;
    std::vector<std::shared_ptr<AEffect>> m_toRemove;
};

}  // namespace ZelkoTools
