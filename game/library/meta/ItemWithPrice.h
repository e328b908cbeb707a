#pragma once
#include <optional>
#include <string>

#include "game/library/meta/Item.h"

namespace ZelkoTools {

// A catalogue entry: the item and, optionally, what it costs.
class ItemWithPrice {
public:
    std::optional<Item> item;
    std::optional<Item> price;

    ItemWithPrice() = default;
    ItemWithPrice(std::string a_type, std::string a_id, int a_amount)
        : item(Item(std::move(a_type), std::move(a_id), a_amount, 0)) {}

    std::string ToString() const;
};

void to_json(nlohmann::json& j, const ItemWithPrice& i);
void from_json(const nlohmann::json& j, ItemWithPrice& i);

}  // namespace ZelkoTools
