#pragma once
#include <optional>
#include <vector>

#include "game/library/meta/LootBoxData.h"

namespace ZelkoTools {

// A row of box slots (an absent entry is an empty slot) and how many may open at once.
struct LootBoxStoreData {
    std::vector<std::optional<LootBoxData>> slots;
    int simultaneousOpeningBoxesCount = 0;
};

void to_json(nlohmann::json& j, const LootBoxStoreData& d);
void from_json(const nlohmann::json& j, LootBoxStoreData& d);

}  // namespace ZelkoTools
