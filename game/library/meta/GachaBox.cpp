/*
 * Picks random rewards in proportion to their weights. The constructor replaces each weight by the
 * running total up to that entry, and a draw rolls below the final total and finds the entry that
 * covers the roll. The rewards must therefore stay in order with their weights untouched after
 * construction.
 */
#include "game/library/meta/GachaBox.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace ZelkoTools {

GachaBox::GachaBox(const BoxData& a_data) : id(a_data.id) {
    long long total = 0;
    for (const auto& r : a_data.rewards) {
        GachaItem g = r;
        // Negative weights would make the running total go back; they count as 0. The total
        // saturates rather than overflows.
        long long w = r.weight > 0 ? r.weight : 0;
        // Weights 5, 0 and 3 become 5, 5 and 8: rolls 0 to 4 pick the first entry, 5 to 7 the
        // third, and the second is never picked.
        total = std::min<long long>(total + w, INT_MAX);
        g.weight = int(total);
        rewards.push_back(g);
    }
    totalWeight = int(total);
}

const GachaItem* GachaBox::PickByRoll(int r) const {
    // Cumulative weights never decrease, so the first one above r is found by bisection.
    auto it = std::upper_bound(rewards.begin(), rewards.end(), r, [](int roll, const GachaItem& g) { return roll < g.weight; });
    return it == rewards.end() ? nullptr : &*it;
}

std::optional<Item> GachaBox::GetReward() const {
    if (rewards.empty()) {
        engine::Log::Error("[ERROR] Rewards are null!");
        return std::nullopt;
    }
    // The top roll is one below the total, so some entry is always above it. With a total of 0
    // there is nothing to roll, and the fallback below picks evenly among all entries.
    const GachaItem* picked = totalWeight > 0 ? PickByRoll(engine::Random::RangeInclusive(0, totalWeight - 1)) : nullptr;
    if (!picked) {
        engine::Log::Error("[ERROR] Couldn't generate reward by weight!");
        const auto& any = rewards[engine::Random::RangeExclusive(0, int(rewards.size()))];
        return any.item;
    }
    const Item& src = picked->item;
    // A max not above the amount means a fixed count: 2 with max 5 gives 2 to 5, while 3 with max
    // 0 gives 3.
    int hi = src.max > src.amount ? src.max : src.amount;
    return Item(src.type, src.id, engine::Random::RangeInclusive(src.amount, hi), 0);
}

std::vector<Item> GachaBox::GetRewards(int a_amount) const {
    std::vector<Item> out;
    for (int i = 0; i < a_amount; ++i)
        if (auto r = GetReward()) out.push_back(*r);
    return out;
}

std::optional<std::vector<Item>> GachaBox::GetPossibleReward() const {
    if (rewards.empty()) return std::nullopt;
    std::vector<Item> out;
    for (const auto& g : rewards) {
        bool merged = false;
        for (auto& listed : out) {
            if (listed.type == g.item.type && listed.id == g.item.id) {
                // The merged range spans both entries: 2 to 5 and 1 to 3 become 1 to 5.
                listed.amount = std::min(listed.amount, g.item.amount);
                listed.max = std::max(listed.max, g.item.max);
                merged = true;
                break;
            }
        }
        if (!merged) out.push_back(g.item);
    }
    return out;
}

}  // namespace ZelkoTools
