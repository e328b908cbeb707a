#pragma once
#include <string>
#include <vector>

#include "game/library/meta/Item.h"

namespace ZelkoTools {

// A quest definition: the tracked items with their targets and the rewards.
struct QuestData {
    enum class EQuestAim : int { DELTA_PLUS = 0, DELTA_MINUS = 1, ITEM_AMOUNT = 2 };

    std::string id;  // "QUEST_" + the quest item's id
    int priority = 0;
    std::string icon;
    EQuestAim aim = EQuestAim::DELTA_PLUS;
    // amount: the target; a max above 0 makes the target random in [amount, max).
    std::vector<Item> requirements;
    std::vector<Item> claimReward;
    std::vector<Item> completeReward;
    std::string payload;
};

void to_json(nlohmann::json& j, const QuestData& d);
void from_json(const nlohmann::json& j, QuestData& d);

}  // namespace ZelkoTools
