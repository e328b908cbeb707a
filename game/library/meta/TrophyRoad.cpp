/*
 * Turns collected points into levels and tracks the levels whose reward is still to be claimed.
 * Init, UpdateProgress and SetProgress all end in CheckProgress, which recomputes the level once
 * the points in y reach z, moves x and z to the new level's bounds, then saves and raises the
 * event.
 */
#include "game/library/meta/TrophyRoad.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/library/foundation/Persistence.h"

namespace ZelkoTools {

void TrophyRoad::Init(std::shared_ptr<const TrophyRoadConfig> a_config) {
    myConfig = std::move(a_config);
    CheckProgress();
}

int TrophyRoad::UpdateProgress(int a_delta) {
    // Summed in 64 bits and clamped, so INT_MAX plus 10 stays INT_MAX instead of overflowing.
    long long y = (long long)currentProgress.y + a_delta;
    currentProgress.y = int(std::clamp<long long>(y, INT_MIN, INT_MAX));
    return CheckProgress();
}

int TrophyRoad::SetProgress(int a_newValue) {
    currentProgress.y = a_newValue;
    return CheckProgress();
}

int TrophyRoad::CheckProgress() {
    int gain = 0;
    // Points below z skip the recomputation, so losing points does not lower the level, though the
    // save and the event still follow.
    if (myConfig && currentProgress.y >= currentProgress.z) {
        double r = myConfig->requirements.GetPositiveRootFor(float(currentProgress.y));
        // A root of 3.7 means level 3 is reached; coming from level 1, that is a gain of 2 and
        // puts levels 2 and 3 on the unclaimed list.
        double f = std::floor(r);
        // A root that is not finite keeps the current level. The cap at INT_MAX - 1 lets ++level
        // step past reached without overflow.
        int reached = std::isfinite(f) ? int(std::clamp(f, 0.0, double(INT_MAX - 1))) : currentLevel;
        gain = reached - currentLevel;
        for (int level = currentLevel + 1; level <= reached; ++level) {
            // Inserting at the lower bound keeps the list ascending, and a level already waiting
            // is not added twice.
            auto pos = std::lower_bound(unclaimedReward.begin(), unclaimedReward.end(), level);
            if (pos == unclaimedReward.end() || *pos != level) unclaimedReward.insert(pos, level);
        }
        currentLevel = reached;
        auto [lower, upper] = myConfig->GetLevelBounds(currentLevel);
        currentProgress.x = lower;
        currentProgress.z = upper;
    }
    Save();
    e_onTrophyRoadProgress.Raise(currentLevel, gain, currentProgress, unclaimedReward);
    return gain;
}

std::vector<Item> TrophyRoad::GetUnclaimedRewards() const {
    std::vector<Item> out;
    for (int level : unclaimedReward) {
        const Item* r = GetRewardItem(level);
        // A level without a configured reward adds a default Item, so the result stays parallel to
        // unclaimedReward.
        out.push_back(r ? *r : Item());
    }
    return out;
}

const Item* TrophyRoad::GetRewardItem(int a_levelIndex) const {
    return myConfig ? myConfig->GetRewardForLevel(a_levelIndex) : nullptr;
}

bool TrophyRoad::ClaimReward(int a_levelIndex, std::optional<Item>& o_reward) {
    // Cleared first, so a failed claim cannot leave an earlier reward in the caller's variable.
    o_reward.reset();
    auto pos = std::find(unclaimedReward.begin(), unclaimedReward.end(), a_levelIndex);
    if (pos == unclaimedReward.end()) return false;
    unclaimedReward.erase(pos);
    const Item* reward = GetRewardItem(a_levelIndex);
    if (!reward) return false;
    o_reward = *reward;
    Save();
    return true;
}

void TrophyRoad::Save() const {
    if (myConfig) Persistence::SaveEncrypted(myConfig->saveKey, *this);
}

void to_json(nlohmann::json& j, const TrophyRoad& r) {
    j = nlohmann::json{{"currentLevel", r.currentLevel},
                       {"currentProgress", {{"x", r.currentProgress.x}, {"y", r.currentProgress.y}, {"z", r.currentProgress.z}}},
                       {"unclaimedReward", r.unclaimedReward}};
}

void from_json(const nlohmann::json& j, TrophyRoad& r) {
    // at() throws when the level or the progress is missing, which TrophyRoadStatics::Load catches
    // to start a new road; the unclaimed list may be absent.
    r.currentLevel = j.at("currentLevel").get<int>();
    const auto& p = j.at("currentProgress");
    r.currentProgress = {p.at("x").get<int>(), p.at("y").get<int>(), p.at("z").get<int>()};
    r.unclaimedReward = j.value("unclaimedReward", std::vector<int>{});
    // Kept ascending and without repeats even when the stored list was edited.
    std::sort(r.unclaimedReward.begin(), r.unclaimedReward.end());
    r.unclaimedReward.erase(std::unique(r.unclaimedReward.begin(), r.unclaimedReward.end()), r.unclaimedReward.end());
}

}  // namespace ZelkoTools
