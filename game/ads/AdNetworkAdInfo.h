#pragma once
#include <string>

// What the ad network tells about one ad: who served it, for which unit, what it paid and how long
// its load took.
struct AdNetworkAdInfo {
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string AdFormat;  // "INTER", "REWARDED", "BANNER", "MREC"
    std::string Placement;
    std::string WaterfallName;
    double Revenue = 0;
    double LatencyMillis = 0;
    std::string Description() const;
};
