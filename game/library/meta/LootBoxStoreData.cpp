/*
 * Converts a slot row to and from JSON, keeping each box at its index.
 */
#include "game/library/meta/LootBoxStoreData.h"

namespace ZelkoTools {

void to_json(nlohmann::json& j, const LootBoxStoreData& d) {
    nlohmann::json slots = nlohmann::json::array();
    // An empty slot is written as null and not skipped; otherwise later boxes would move down and
    // the row would no longer match the layout's length.
    for (const auto& s : d.slots) slots.push_back(s ? nlohmann::json(*s) : nlohmann::json());
    j = nlohmann::json{{"slots", slots}, {"simultaneousOpeningBoxesCount", d.simultaneousOpeningBoxesCount}};
}

void from_json(const nlohmann::json& j, LootBoxStoreData& d) {
    d.slots.clear();
    if (j.contains("slots"))
        for (const auto& s : j.at("slots")) {
            if (s.is_null())
                d.slots.emplace_back();
            else
                d.slots.emplace_back(s.get<LootBoxData>());
        }
    d.simultaneousOpeningBoxesCount = j.value("simultaneousOpeningBoxesCount", 0);
}

}  // namespace ZelkoTools
