#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/library/foundation/Signal.h"
#include "game/library/meta/Item.h"

namespace ZelkoTools {

// A two-level store of items: type -> id -> item. Every change raises e_onItemChange.
class ItemStore {
public:
    using IdMap = std::map<std::string, Item>;
    std::map<std::string, IdMap> Data;

    // (the stored item after the change, the amount asked for, whether the item is new)
    Signal<Item, int, bool> e_onItemChange;

    // An add whose stored amount an int cannot hold is refused with an "[ERROR] " line, the store unchanged.
    void Add(const Item& a_addMe, bool a_clampMax = true);
    // Whether Add would take the item (the stored amount stays within an int).
    bool Fits(const Item& a_addMe, bool a_clampMax = true) const;
    void Add(const std::vector<Item>& a_items, bool a_clampMax = true);

    IdMap* Get(const std::string& a_type);
    // The stored item itself (null when missing or for empty arguments).
    Item* Get(const std::string& a_type, const std::string& a_id);
    // A copy of the stored item.
    std::optional<Item> GetCopy(const std::string& a_type, const std::string& a_id) const;

    bool Remove(const std::string& a_type, const std::string& a_id, int a_amount, bool a_removeIfZero = true);
    bool Remove(const Item& a_item, bool a_removeIfZero = true);
    // Stops at the first failed removal; earlier removals stay done.
    bool Remove(const std::vector<Item>& a_toRemove, bool a_removeIfZero = true);

    int ItemsAmount(const std::string& a_type = "") const;
    // -1 for empty arguments or an empty store that never held the type; 0 when the item is not
    // stored (also once the last item of its type was removed); else the room left under its max.
    int CapacityForTheItem(const std::string& a_type, const std::string& a_id) const;
    bool Has(const std::string& a_type, const std::string& a_id, int a_amount) const;
    bool Has(const Item& a_item) const { return Has(a_item.type, a_item.id, a_item.amount); }
    bool Empty() const { return ItemsAmount() == 0; }
    void Clear() {
        Data.clear();
        m_emptiedTypes.clear();
    }

private:
    const Item* Find(const std::string& a_type, const std::string& a_id) const;
    // The stored item of the same type and id, empty ones included (Add stores those too).
    const Item* Held(const Item& a_item) const;
    // Types whose last item was removed: the store has held them, so they are not unknown.
    std::set<std::string> m_emptiedTypes;
};

void to_json(nlohmann::json& j, const ItemStore& s);
void from_json(const nlohmann::json& j, ItemStore& s);

}  // namespace ZelkoTools
