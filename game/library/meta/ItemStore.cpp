/*
 * Keeps item amounts by type and id and announces changes made through Add and Remove. An add is
 * first checked against the range of an int, then merged into the held item or stored as a new
 * one. A removal lowers the amount, raises the event, and only then erases an empty entry.
 * Handlers run in the middle of these calls and may change the store, so references taken before
 * the event must not be used after it.
 */
#include "game/library/meta/ItemStore.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace ZelkoTools {

namespace {
// The amount an add leaves, summed wide and after the cap.
long long AmountAfterAdd(const Item& held, const Item& add, bool clampMax) {
    long long sum = static_cast<long long>(held.amount) + add.amount;
    // The cap is that of the held item, not of the added one: 8 held with max 10 plus 5 gives 10.
    if (clampMax && held.max > 0 && held.max < sum) sum = held.max;
    return sum;
}
bool FitsAnInt(long long v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }
}  // namespace

const Item* ItemStore::Held(const Item& a_item) const {
    auto t = Data.find(a_item.type);
    if (t == Data.end()) return nullptr;
    auto i = t->second.find(a_item.id);
    return i == t->second.end() ? nullptr : &i->second;
}

bool ItemStore::Fits(const Item& a_addMe, bool a_clampMax) const {
    const Item* held = Held(a_addMe);
    // A new item always fits, since its amount is already an int.
    return !held || FitsAnInt(AmountAfterAdd(*held, a_addMe, a_clampMax));
}

void ItemStore::Add(const Item& a_addMe, bool a_clampMax) {
    if (!Fits(a_addMe, a_clampMax)) {
        engine::Log::Error("[ERROR] Unable to add {} to {} {} -> the stored amount {} cannot take that many!", a_addMe.amount, a_addMe.type,
                           a_addMe.id, Held(a_addMe)->amount);
        return;
    }
    // This creates the type's map when it is missing, so it must come after the check above, or a
    // refused add would leave an empty type behind.
    IdMap& ids = Data[a_addMe.type];
    auto it = ids.find(a_addMe.id);
    bool isNew = it == ids.end();
    if (isNew)
        it = ids.emplace(a_addMe.id, a_addMe).first;
    else
        it->second.amount = static_cast<int>(AmountAfterAdd(it->second, a_addMe, a_clampMax));  // the stored cap stays
    Item& stored = it->second;
    // Needed for a new item, which was stored as given and may exceed its own max.
    if (a_clampMax && stored.max > 0 && stored.max < stored.amount) stored.amount = stored.max;
    // Handlers get a copy: they may change this store while the event runs.
    e_onItemChange.Raise(stored, a_addMe.amount, isNew);
}

void ItemStore::Add(const std::vector<Item>& a_items, bool a_clampMax) {
    // Items are added one by one, so a refused one doesn't stop those after it.
    for (const Item& item : a_items) Add(item, a_clampMax);
}

ItemStore::IdMap* ItemStore::Get(const std::string& a_type) {
    if (a_type.empty()) return nullptr;
    auto it = Data.find(a_type);
    return it == Data.end() ? nullptr : &it->second;
}

const Item* ItemStore::Find(const std::string& a_type, const std::string& a_id) const {
    if (a_type.empty() || a_id.empty()) return nullptr;
    auto t = Data.find(a_type);
    if (t == Data.end()) return nullptr;
    auto i = t->second.find(a_id);
    return i == t->second.end() ? nullptr : &i->second;
}

Item* ItemStore::Get(const std::string& a_type, const std::string& a_id) {
    // Find only adds the const for its own signature; this overload runs on a non-const store, so
    // it may be taken off again.
    return const_cast<Item*>(Find(a_type, a_id));
}

std::optional<Item> ItemStore::GetCopy(const std::string& a_type, const std::string& a_id) const {
    const Item* found = Find(a_type, a_id);
    return found ? std::optional<Item>(*found) : std::nullopt;
}

// Takes the whole amount or nothing: asking for 5 when 3 are held returns false and raises no
// event.
bool ItemStore::Remove(const std::string& a_type, const std::string& a_id, int a_amount, bool a_removeIfZero) {
    Item* stored = Get(a_type, a_id);
    // A negative amount would add through a removal.
    if (!stored || a_amount < 0 || stored->amount < a_amount) return false;
    stored->amount -= a_amount;
    // Copied before the event because a handler may erase the item, which would leave the pointer
    // dangling.
    Item snapshot = *stored;
    e_onItemChange.Raise(snapshot, -a_amount, false);
    if (snapshot.amount <= 0 && a_removeIfZero) {
        // Look the item up again: a handler may have changed the store.
        auto t = Data.find(a_type);
        if (t != Data.end()) {
            auto i = t->second.find(a_id);
            // The amount is tested again, so an item refilled by a handler is kept.
            if (i != t->second.end() && i->second.amount <= 0) t->second.erase(i);
            if (t->second.empty()) {
                Data.erase(t);
                // Remembered so that CapacityForTheItem still answers 0, not -1, when this was the
                // last type in the store.
                m_emptiedTypes.insert(a_type);
            }
        }
    }
    return true;
}

bool ItemStore::Remove(const Item& a_item, bool a_removeIfZero) {
    return Remove(a_item.type, a_item.id, a_item.amount, a_removeIfZero);
}

bool ItemStore::Remove(const std::vector<Item>& a_toRemove, bool a_removeIfZero) {
    for (const Item& item : a_toRemove)
        if (!Remove(item, a_removeIfZero)) return false;
    return true;
}

int ItemStore::ItemsAmount(const std::string& a_type) const {
    // Summed wide: many full stacks together pass what an int holds; the answer then stops there.
    long long sum = 0;
    for (const auto& [type, ids] : Data) {
        // An empty type name counts the items of all types.
        if (!a_type.empty() && type != a_type) continue;
        for (const auto& [id, item] : ids) sum += item.amount;
    }
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ItemStore::CapacityForTheItem(const std::string& a_type, const std::string& a_id) const {
    if (a_type.empty() || a_id.empty()) return -1;
    if (Data.empty() && !m_emptiedTypes.count(a_type)) return -1;
    const Item* stored = Find(a_type, a_id);
    if (!stored) return 0;
    // A max of 10 with 4 held gives 6; an amount above the max gives 0 rather than a negative
    // number.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(stored->max) - stored->amount, 0, std::numeric_limits<int>::max()));
}

bool ItemStore::Has(const std::string& a_type, const std::string& a_id, int a_amount) const {
    const Item* stored = Find(a_type, a_id);
    // An item that isn't stored fails even when the amount asked for is 0.
    return stored && stored->amount >= a_amount;
}

void to_json(nlohmann::json& j, const ItemStore& s) { j = nlohmann::json{{"Data", s.Data}}; }

void from_json(const nlohmann::json& j, ItemStore& s) {
    s.Data.clear();
    // Without a "Data" object the store ends up empty. Loading raises no change event.
    if (j.contains("Data") && j["Data"].is_object()) j["Data"].get_to(s.Data);
}

}  // namespace ZelkoTools
