/*
 * Translates ad error codes to names and back through one shared table, and turns ad formats and
 * ad details into text.
 */
#include "engine/platform/AdTypes.h"

#include <spdlog/fmt/fmt.h>

#include <array>
#include <utility>

namespace engine {

namespace {

// The size is written out, so a new row needs a higher count. A count above the number of rows
// would leave entries with a null name, which both lookups below would then read as text.
constexpr std::array<std::pair<int, const char*>, 11> kCodes{{
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::AdLoadFailed, "AdLoadFailed"},
    {AdErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout"},
    {AdErrorCode::NoNetwork, "NoNetwork"},
    {AdErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {AdErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {AdErrorCode::NoActivity, "NoActivity"},
    {AdErrorCode::DontKeepActivitiesEnabled, "DontKeepActivitiesEnabled"},
}};

}  // namespace

std::string AdErrorCode::Name(int code) {
    for (auto& [c, n] : kCodes)
        if (c == code) return n;
    return std::to_string(code);
}

// The match is exact, including case: "NoFill" gives 204, while "nofill" and "204" give nothing.
// The number text that Name produces for an unknown code therefore does not convert back.
std::optional<int> AdErrorCode::FromName(std::string_view name) {
    for (auto& [c, n] : kCodes)
        if (name == n) return c;
    return std::nullopt;
}

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MREC";
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
    }
    return "UNKNOWN";
}

// The waterfall names are left out of the text.
std::string AdInfo::ToString() const {
    return fmt::format("[AdInfo adUnitIdentifier: {}, adFormat: {}, networkName: {}, networkPlacement: {}, placement: {}, "
                       "creativeIdentifier: {}, revenue: {}, revenuePrecision: {}, latencyMillis: {}]",
                       adUnitIdentifier, adFormat, networkName, networkPlacement, placement, creativeIdentifier, revenue,
                       revenuePrecision, latencyMillis);
}

}  // namespace engine
