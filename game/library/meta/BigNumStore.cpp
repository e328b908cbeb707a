/*
 * Keeps big numbers by id and raises e_onBigNumChange after each successful Add or Remove, once
 * the new amount is stored. Loading from JSON replaces the contents without raising it.
 */
#include "game/library/meta/BigNumStore.h"

#include "engine/core/Log.h"

namespace ZelkoTools {

BigNum& BigNumStore::Get(const std::string& a_id) {
    auto it = a_id.empty() ? Data.end() : Data.find(a_id);
    if (it != Data.end()) return it->second;
    // The scratch number is shared: the next Get for an id that is not stored overwrites it, so a
    // reference to it must not be kept.
    m_scratch = BigNum(a_id, 0);
    return m_scratch;
}

bool BigNumStore::Add(const BigNum* a_addMe) {
    if (!a_addMe || a_addMe->id.empty()) return false;
    // Copied because the argument may be the stored number itself; otherwise doubling 50 that way
    // would report a change of 100.
    BigNum delta = *a_addMe;
    auto it = Data.find(delta.id);
    if (it == Data.end())
        it = Data.emplace(delta.id, delta).first;
    else
        it->second.amount += delta.amount;
    e_onBigNumChange.Raise(it->second, delta);
    return true;
}

bool BigNumStore::Remove(const BigNum* a_removeMe) {
    if (!a_removeMe || a_removeMe->id.empty() || Data.empty()) return false;
    BigNum delta = *a_removeMe;
    auto it = Data.find(delta.id);
    if (it == Data.end()) {
        engine::Log::Error("[ERROR] Unable remove BigNum -> there is no such number!");
        return false;
    }
    it->second.amount -= delta.amount;
    e_onBigNumChange.Raise(it->second, delta);
    return true;
}

bool BigNumStore::Has(const BigNum& a_num) const {
    auto it = Data.find(a_num.id);
    return it != Data.end() && it->second.amount >= a_num.amount;
}

void to_json(nlohmann::json& j, const BigNumStore& s) {
    j = nlohmann::json::array();
    for (const auto& [id, n] : s.Data) j.push_back(n);
}

void from_json(const nlohmann::json& j, BigNumStore& s) {
    s.Data.clear();
    for (const auto& e : j) {
        BigNum n = e.get<BigNum>();
        // When an id occurs twice in the array, the later entry wins.
        s.Data[n.id] = n;
    }
}

}  // namespace ZelkoTools
