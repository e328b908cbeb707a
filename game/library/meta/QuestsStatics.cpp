/*
 * Builds quests from their definitions, taking a saved state where one exists and a new one
 * otherwise.
 */
#include "game/library/meta/QuestsStatics.h"

#include "engine/core/Random.h"

namespace ZelkoTools {

QuestState QuestsStatics::NewState(const QuestData& a_data) {
    QuestState s;
    s.id = a_data.id;
    for (const auto& r : a_data.requirements) {
        int target = r.amount;
        // With amount 3 and max 6 the target is 3, 4 or 5; a max not above amount leaves it at
        // amount.
        if (r.max > 0 && r.max > r.amount) target = engine::Random::RangeExclusive(r.amount, r.max);
        s.progress.emplace_back(r.type, r.id, 0, target);
    }
    return s;
}

std::shared_ptr<Quest> QuestsStatics::CreateQuest(const QuestData* a_data, const QuestsSaveData* a_saveData) {
    if (!a_data) return nullptr;
    const QuestState* saved = a_saveData ? a_saveData->Get(a_data->id) : nullptr;
    return std::make_shared<Quest>(*a_data, saved ? *saved : NewState(*a_data));
}

}  // namespace ZelkoTools
