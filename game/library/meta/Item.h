#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace ZelkoTools {

// A counted thing of a type: a currency, a card of a family, a quest token...
class Item {
public:
    std::string type;  // the category
    std::string id;    // unique within its type
    int amount = 0;
    int max = 0;       // the cap; 0 or less means no cap

    Item() = default;
    Item(std::string a_type, std::string a_id, int a_amount, int a_max = 0)
        : type(std::move(a_type)), id(std::move(a_id)), amount(a_amount), max(a_max) {}

    std::string TypeIDPair() const { return type + "_" + id; }
    std::string ToString() const;
    bool operator==(const Item&) const = default;
};

void to_json(nlohmann::json& j, const Item& i);
void from_json(const nlohmann::json& j, Item& i);

}  // namespace ZelkoTools
