#pragma once
#include <memory>

#include "game/library/meta/Quest.h"
#include "game/library/meta/QuestsSaveData.h"

namespace ZelkoTools {

class QuestsStatics {
public:
    // A new quest with the saved state for its id, or a new state from the definition.
    static std::shared_ptr<Quest> CreateQuest(const QuestData* a_data, const QuestsSaveData* a_saveData);
    // Targets fixed here: a requirement with max above 0 draws one in [amount, max).
    static QuestState NewState(const QuestData& a_data);
};

}  // namespace ZelkoTools
