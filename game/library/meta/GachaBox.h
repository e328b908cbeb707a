#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/library/meta/BoxData.h"

namespace ZelkoTools {

// A reward table ready for drawing: cumulative weights and their total.
class GachaBox {
public:
    std::string id;
    int totalWeight = 0;
    std::vector<GachaItem> rewards;  // cumulative weights

    GachaBox() = default;
    explicit GachaBox(const BoxData& a_data);

    std::optional<Item> GetReward() const;
    std::vector<Item> GetRewards(int a_amount) const;
    // The reward for a roll r in [0, totalWeight); none when no entry is above r.
    const GachaItem* PickByRoll(int r) const;
    // Copies of the reward items, repeated type/id pairs merged into one range.
    std::optional<std::vector<Item>> GetPossibleReward() const;
};

}  // namespace ZelkoTools
