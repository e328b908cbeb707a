#pragma once
#include <string>
#include <vector>

#include "game/library/meta/Item.h"

namespace ZelkoTools {

// A quest's saved progress: per tracked item its amount so far and its target in max.
struct QuestState {
    std::string id;
    std::vector<Item> progress;
    bool completeRewardClaimed = false;
    bool claimRewardClaimed = false;

    // Every tracked item reached its target (an empty list is complete).
    bool IsComplete() const {
        for (const auto& p : progress)
            if (p.amount < p.max) return false;
        return true;
    }
};

inline void to_json(nlohmann::json& j, const QuestState& s) {
    j = nlohmann::json{{"id", s.id},
                       {"progress", s.progress},
                       {"completeRewardClaimed", s.completeRewardClaimed},
                       {"claimRewardClaimed", s.claimRewardClaimed}};
}
inline void from_json(const nlohmann::json& j, QuestState& s) {
    s.id = j.value("id", std::string());
    s.progress = j.value("progress", std::vector<Item>{});
    s.completeRewardClaimed = j.value("completeRewardClaimed", false);
    s.claimRewardClaimed = j.value("claimRewardClaimed", false);
}

}  // namespace ZelkoTools
