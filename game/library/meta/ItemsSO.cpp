/*
 * Loads the item catalogue and indexes it by item id. OnEnable must run after loading, since Get
 * searches only the index it builds.
 */
#include "game/library/meta/ItemsSO.h"

#include "engine/core/Log.h"

namespace ZelkoTools {

void ItemsSO::OnEnable() {
    m_table.clear();
    if (WithCost.empty()) {
        engine::Log::Error("[ERROR] Empty item list!");
        return;
    }
    for (auto& entry : WithCost) {
        // The override is written into the list itself, before the entry is copied to the index,
        // so lookups and later saves both carry the new type.
        if (!OverrideItemsType.empty() && entry.item) entry.item->type = OverrideItemsType;
        // An entry without an item has no id to be found by.
        if (!entry.item) continue;
        // Only the id is the key, so items of different types that share an id collide.
        m_table.emplace(entry.item->id, entry);
    }
}

const ItemWithPrice* ItemsSO::Get(const std::string& UID) const {
    if (UID.empty()) return nullptr;
    auto it = m_table.find(UID);
    return it == m_table.end() ? nullptr : &it->second;
}

void to_json(nlohmann::json& j, const ItemsSO& so) {
    j = nlohmann::json{{"WithCost", so.WithCost}, {"OverrideItemsType", so.OverrideItemsType}};
}

void from_json(const nlohmann::json& j, ItemsSO& so) {
    so.WithCost.clear();
    if (j.contains("WithCost") && j["WithCost"].is_array()) so.WithCost = j["WithCost"].get<std::vector<ItemWithPrice>>();
    so.OverrideItemsType = j.value("OverrideItemsType", std::string());
}

}  // namespace ZelkoTools
