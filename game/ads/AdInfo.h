#pragma once
#include <string>

#include "game/ads/EAdType.h"

// The ad record the ad manager publishes for every step of an ad, for analytics.
struct AdInfo {
    std::string Placement;
    EAdType AdType = EAdType::INTER;
    bool HasInternet = true;
    std::string Availability;
};
