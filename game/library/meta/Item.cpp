/*
 * Formats items as text and converts them to and from JSON.
 */
#include "game/library/meta/Item.h"

#include <fmt/format.h>

namespace ZelkoTools {

std::string Item::ToString() const { return fmt::format("Item: {0}/{1} [{2}/{3}]", type, id, amount, max); }

void to_json(nlohmann::json& j, const Item& i) {
    j = nlohmann::json{{"type", i.type}, {"id", i.id}, {"amount", i.amount}, {"max", i.max}};
}

void from_json(const nlohmann::json& j, Item& i) {
    // Missing keys become empty strings or 0, so an item without a max loads as uncapped.
    i.type = j.value("type", std::string());
    i.id = j.value("id", std::string());
    i.amount = j.value("amount", 0);
    i.max = j.value("max", 0);
}

}  // namespace ZelkoTools
