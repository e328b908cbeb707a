#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/library/meta/Item.h"
#include "game/library/meta/QuadraticFunction.h"

namespace ZelkoTools {

// Three whole numbers: a trophy road's (level start, points collected, next level start).
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    bool operator==(const Vector3Int&) const = default;
};

// A trophy road's asset: where it is saved, the reward of each level and the threshold curve.
class TrophyRoadConfig {
public:
    std::string saveKey;
    std::vector<Item> rewards;
    QuadraticFunction requirements;

    void OnEnable() {}
    // (points at which the level begins, points at which the next one begins), halves to even.
    std::pair<int, int> GetLevelBounds(int a_level) const;
    Vector3Int GetLevelBoundsVec3(int a_level) const;
    const Item* GetRewardForLevel(int a_level) const;
};

void to_json(nlohmann::json& j, const TrophyRoadConfig& c);
void from_json(const nlohmann::json& j, TrophyRoadConfig& c);

}  // namespace ZelkoTools
