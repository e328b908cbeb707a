/*
 * Finds catalogue boxes by id and converts the loot-box asset to and from JSON, with a default for
 * each absent key.
 */
#include "game/library/meta/LootBoxConfigSO.h"

#include <algorithm>
#include <cctype>

namespace ZelkoTools {

namespace {
// The size test comes first because std::equal reads b for the whole length of a. The unsigned
// char parameters matter: std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
}  // namespace

const LootBoxData* LootBoxConfigSO::GetBox(const std::string& a_id) const {
    if (a_id.empty()) return nullptr;
    for (const auto& b : lootBoxes)
        if (EqualsIgnoreCase(b.id, a_id)) return &b;
    return nullptr;
}

void to_json(nlohmann::json& j, const LootBoxConfigSO& c) {
    j = nlohmann::json{{"storeDataSettings", c.storeDataSettings}, {"lootBoxes", c.lootBoxes}, {"GACHAData", c.GACHAData}};
}

// Fills the fields and no more; the gacha tables are prepared later by OnEnable, which
// LoadJsonConfig calls after parsing.
void from_json(const nlohmann::json& j, LootBoxConfigSO& c) {
    c.storeDataSettings = j.value("storeDataSettings", LootBoxStoreData{});
    c.lootBoxes = j.value("lootBoxes", std::vector<LootBoxData>{});
    c.GACHAData = j.value("GACHAData", GachaConfigSO{});
}

}  // namespace ZelkoTools
