/*
 * Applies effects to a group of attribute sets and reverts those that run out. Activation and
 * removal by id only fill queues; Tick takes in the additions, ages the active effects, then
 * carries out the removals, in that order. BeginPlay supplies the configuration and the sets and
 * empties the queues.
 */
#include "game/library/meta/EffectsController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/library/meta/EffectStatics.h"

namespace ZelkoTools {

void EffectsController::BeginPlay(std::shared_ptr<const EffectsConfig> a_config, const std::vector<AttributeSet*>& a_sets) {
    m_config = std::move(a_config);
    m_sets.clear();
    for (AttributeSet* s : a_sets)
        if (s) m_sets.emplace_back(s);
    m_activeEffects.clear();
    m_toAdd.clear();
    m_toRemove.clear();
    gameObject()->SetActive(true);
}

void EffectsController::EndPlay() {
    m_sets.clear();
    m_activeEffects.clear();
    m_toAdd.clear();
    m_toRemove.clear();
    gameObject()->SetActive(false);
}

void EffectsController::AddNewSet(AttributeSet* a_set) {
    if (a_set) m_sets.emplace_back(a_set);
}

void EffectsController::RemoveSetFromList(AttributeSet* a_removeMe) {
    // References whose set no longer exists are dropped in the same pass.
    std::erase_if(m_sets, [&](const engine::Ref<AttributeSet>& s) { return s.get() == a_removeMe || !s; });
}

void EffectsController::ActivateEffect(engine::GameObject* a_instigator, const std::string& a_effectId) {
    auto effect = EffectStatics::Implementation(a_effectId, m_config.get());
    if (!effect) return;
    effect->Activate(a_instigator);
    m_toAdd.push_back(std::move(effect));
}

std::shared_ptr<AEffect> EffectsController::GetEffect(const std::string& a_id) const {
    if (a_id.empty()) return nullptr;
    for (const auto& e : m_activeEffects)
        if (e->Id() == a_id) return e;
    return nullptr;
}

void EffectsController::RemoveEffectById(const std::string& a_id) {
    if (auto e = GetEffect(a_id)) {
        QueueRemoval(e);
        return;
    }
    engine::Log::Error("[ERROR] Unable to remove effect with id: {} -> There is no such effect!", a_id);
}

// An effect asked to go twice (expired and removed by id in one tick) is reverted only once.
void EffectsController::QueueRemoval(const std::shared_ptr<AEffect>& a_effect) {
    if (std::find(m_toRemove.begin(), m_toRemove.end(), a_effect) == m_toRemove.end()) m_toRemove.push_back(a_effect);
}

void EffectsController::Tick(float a_deltaTime) {
    // The queue is moved out before the loop, so an effect activated by a handler meanwhile waits
    // for the next tick and cannot disturb the iteration.
    auto toAdd = std::move(m_toAdd);
    m_toAdd.clear();
    for (auto& queued : toAdd) {
        if (auto active = GetEffect(queued->Id())) {
            // An id that is already running only gets more time; OnAdd is not called again, so its
            // changes don't stack.
            active->AddDuration(queued->Duration());
        } else {
            queued->RemainedDuration = queued->Duration();  // also runs its time with no set attached
            for (auto& set : m_sets)
                if (AttributeSet* s = set.get()) queued->OnAdd(s);
            // An effect without a duration is applied once and never listed, so it is neither
            // ticked nor reverted here.
            if (queued->HasDuration()) m_activeEffects.push_back(queued);
        }
        e_onEffectAdd.Raise(queued);
    }

    for (auto& e : m_activeEffects) {
        e->Tick(a_deltaTime);
        if (e->RemainedDuration <= 0) QueueRemoval(e);
    }

    // Removals come after ageing, so an effect that expires in this tick is also reverted in it.
    auto toRemove = std::move(m_toRemove);
    m_toRemove.clear();
    for (auto& e : toRemove) {
        for (auto& set : m_sets)
            if (AttributeSet* s = set.get()) e->OnRemove(s);
        std::erase(m_activeEffects, e);
    }
}

}  // namespace ZelkoTools
