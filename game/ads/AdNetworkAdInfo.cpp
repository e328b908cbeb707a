/*
 * Formats an ad as one bracketed line, leaving out waterfall name and latency.
 */
#include "game/ads/AdNetworkAdInfo.h"

#include <spdlog/fmt/fmt.h>

std::string AdNetworkAdInfo::Description() const {
    return fmt::format("[{} {} from {} revenue {} placement {}]", AdFormat, AdUnitIdentifier, NetworkName, Revenue,
                       Placement);
}
