#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/library/meta/ItemWithPrice.h"

namespace ZelkoTools {

// The item catalogue asset: entries with prices, looked up by item id.
class ItemsSO {
public:
    std::vector<ItemWithPrice> WithCost;
    std::string OverrideItemsType;

    // Builds the lookup table (the first entry with an id wins).
    void OnEnable();
    // The entry for a non-empty id, or null.
    const ItemWithPrice* Get(const std::string& UID) const;

private:
    std::map<std::string, ItemWithPrice> m_table;
};

void to_json(nlohmann::json& j, const ItemsSO& so);
void from_json(const nlohmann::json& j, ItemsSO& so);

}  // namespace ZelkoTools
