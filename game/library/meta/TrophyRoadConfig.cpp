/*
 * Answers per-level questions for a trophy road: the point range comes from the requirements
 * curve, the reward from a list indexed by level.
 */
#include "game/library/meta/TrophyRoadConfig.h"

#include <climits>
#include <cmath>

namespace ZelkoTools {

namespace {
// Halves to the even neighbour; saturates instead of overflowing for absurd curves.
int RoundToInt(double v) {
    double r = std::nearbyint(v);
    // NaN compares false with both limits below, so it must be caught before the cast to int,
    // which is undefined for it.
    if (std::isnan(r)) return 0;
    if (r >= double(INT_MAX)) return INT_MAX;
    if (r <= double(INT_MIN)) return INT_MIN;
    return int(r);
}
}  // namespace

std::pair<int, int> TrophyRoadConfig::GetLevelBounds(int a_level) const {
    // The upper bound is the curve one level on, so neighbours share a border: level 2 ends where
    // level 3 begins.
    return {RoundToInt(requirements.Value(float(a_level))), RoundToInt(requirements.Value(float(a_level) + 1.0f))};
}

Vector3Int TrophyRoadConfig::GetLevelBoundsVec3(int a_level) const {
    auto [lower, upper] = GetLevelBounds(a_level);
    // The middle value is the points collected, placed at the very start of the level.
    return {lower, lower, upper};
}

const Item* TrophyRoadConfig::GetRewardForLevel(int a_level) const {
    // With three rewards, levels 0 to 2 have one and level 3 gives null.
    if (a_level < 0 || a_level >= int(rewards.size())) return nullptr;
    return &rewards[a_level];
}

void to_json(nlohmann::json& j, const TrophyRoadConfig& c) {
    j = nlohmann::json{{"saveKey", c.saveKey}, {"rewards", c.rewards}, {"requirements", c.requirements}};
}

void from_json(const nlohmann::json& j, TrophyRoadConfig& c) {
    c.saveKey = j.value("saveKey", std::string());
    c.rewards = j.value("rewards", std::vector<Item>{});
    c.requirements = j.value("requirements", QuadraticFunction{});
}

}  // namespace ZelkoTools
