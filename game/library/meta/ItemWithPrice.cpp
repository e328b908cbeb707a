/*
 * Formats a catalogue entry and converts it to and from JSON, where both the item and the price
 * may be absent.
 */
#include "game/library/meta/ItemWithPrice.h"

#include <fmt/format.h>

namespace ZelkoTools {

std::string ItemWithPrice::ToString() const {
    // Without an item the same layout is printed with empty fields.
    if (!item) return fmt::format("Item: {0}/{1} [{2}/{3}]", "", "", "", "");
    return item->ToString();
}

void to_json(nlohmann::json& j, const ItemWithPrice& i) {
    j = nlohmann::json::object();
    // An absent part is written as null, which from_json reads back as absent.
    j["item"] = i.item ? nlohmann::json(*i.item) : nlohmann::json();
    j["price"] = i.price ? nlohmann::json(*i.price) : nlohmann::json();
}

void from_json(const nlohmann::json& j, ItemWithPrice& i) {
    i.item.reset();
    i.price.reset();
    if (j.contains("item") && j["item"].is_object()) i.item = j["item"].get<Item>();
    if (j.contains("price") && j["price"].is_object()) i.price = j["price"].get<Item>();
}

}  // namespace ZelkoTools
