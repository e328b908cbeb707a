#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "game/library/foundation/Signal.h"
#include "game/library/meta/TrophyRoadConfig.h"

namespace ZelkoTools {

// The saved state of one trophy road: level, progress and the levels whose reward waits.
class TrophyRoad {
public:
    std::shared_ptr<const TrophyRoadConfig> myConfig;
    int currentLevel = 0;
    Vector3Int currentProgress;
    std::vector<int> unclaimedReward;  // ascending, no repeats

    // (level, levels gained, progress, unclaimed levels)
    Signal<int, int, Vector3Int, std::vector<int>> e_onTrophyRoadProgress;

    void Init(std::shared_ptr<const TrophyRoadConfig> a_config);
    int UpdateProgress(int a_delta);
    int SetProgress(int a_newValue);
    std::vector<Item> GetUnclaimedRewards() const;
    const Item* GetRewardItem(int a_levelIndex) const;
    bool ClaimReward(int a_levelIndex, std::optional<Item>& o_reward);
    void Save() const;

    // Runs after every change of points: levels reached, save, event; the levels gained.
    int CheckProgress();
};

void to_json(nlohmann::json& j, const TrophyRoad& r);
void from_json(const nlohmann::json& j, TrophyRoad& r);

}  // namespace ZelkoTools
