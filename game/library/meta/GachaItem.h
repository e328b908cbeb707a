#pragma once
#include "game/library/meta/Item.h"

namespace ZelkoTools {

// A reward entry: the item with its amount range (amount … max) and its weight. Inside a
// GachaBox the weight is cumulative.
struct GachaItem {
    Item item;
    int weight = 0;
};

inline void to_json(nlohmann::json& j, const GachaItem& g) { j = nlohmann::json{{"item", g.item}, {"weight", g.weight}}; }
inline void from_json(const nlohmann::json& j, GachaItem& g) {
    g.item = j.value("item", Item());
    g.weight = j.value("weight", 0);
}

}  // namespace ZelkoTools
