/*
 * Opens reward boxes by id, singly or in bundles. Init must run first: it turns the configured
 * tables into boxes ready for drawing, and these are what the lookups search.
 */
#include "game/library/meta/GACHA.h"

#include "engine/core/Random.h"

namespace ZelkoTools {

void GACHA::Init(const GachaConfigSO& GConfig) {
    boxes.clear();
    // Building each GachaBox turns its plain weights into running totals; later edits to the
    // configuration are not picked up.
    for (const auto& b : GConfig.boxes) boxes.emplace_back(b);
    multiBoxes = GConfig.multiBoxes;
}

const GachaBox* GACHA::Find(const std::string& a_id) const {
    for (const auto& b : boxes)
        if (b.id == a_id) return &b;
    return nullptr;
}

std::optional<std::vector<Item>> GACHA::OpenBox(const std::string& BoxUID, int Amount) const {
    const GachaBox* box = Find(BoxUID);
    if (!box) return std::nullopt;
    // An Amount of 0 or less gives an empty list, which differs from the nullopt of an unknown
    // box.
    return box->GetRewards(Amount);
}

std::vector<Item> GACHA::OpenMultiBox(const std::string& UID) const {
    std::vector<Item> all;
    const GachaMultiBox* multi = nullptr;
    for (const auto& m : multiBoxes)
        if (m.id == UID) {
            multi = &m;
            break;
        }
    if (!multi) return all;
    for (const auto& entry : multi->boxes) {
        // Draw count from amount inclusive to max exclusive; an empty range draws amount times.
        int draws = entry.max > entry.amount ? engine::Random::RangeExclusive(entry.amount, entry.max) : entry.amount;
        // An entry that names an unknown box is skipped and the rest still draw.
        if (auto rewards = OpenBox(entry.id, draws)) all.insert(all.end(), rewards->begin(), rewards->end());
    }
    return all;
}

std::optional<std::vector<Item>> GACHA::GetPossibleReward(const std::string& BoxUID) const {
    const GachaBox* box = Find(BoxUID);
    if (!box) return std::nullopt;
    return box->GetPossibleReward();
}

}  // namespace ZelkoTools
