#pragma once
#include <string>
#include <vector>

#include "game/library/meta/GachaConfigSO.h"
#include "game/library/meta/LootBoxData.h"
#include "game/library/meta/LootBoxStoreData.h"

namespace ZelkoTools {

// The loot-box asset: the slot layout (supply boxes in their fixed slots), the box catalogue
// and the gacha tables the boxes open into.
class LootBoxConfigSO {
public:
    LootBoxStoreData storeDataSettings;
    std::vector<LootBoxData> lootBoxes;
    GachaConfigSO GACHAData;

    void OnEnable() { GACHAData.OnEnable(); }
    // The first catalogue box whose id matches ignoring letter case; none for an empty id.
    const LootBoxData* GetBox(const std::string& a_id) const;
};

void to_json(nlohmann::json& j, const LootBoxConfigSO& c);
void from_json(const nlohmann::json& j, LootBoxConfigSO& c);

}  // namespace ZelkoTools
