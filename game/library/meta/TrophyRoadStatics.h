#pragma once
#include <memory>

#include "game/library/meta/TrophyRoad.h"

namespace ZelkoTools {

class TrophyRoadStatics {
public:
    static bool IsValid(const TrophyRoad* a_road);
    static std::unique_ptr<TrophyRoad> New(std::shared_ptr<const TrophyRoadConfig> a_config);
    // The saved road under the config's key, or a new one when none or an invalid one is saved.
    static std::unique_ptr<TrophyRoad> Load(std::shared_ptr<const TrophyRoadConfig> a_config);
    static float NormalizedProgress(const TrophyRoad& a_data);
};

}  // namespace ZelkoTools
