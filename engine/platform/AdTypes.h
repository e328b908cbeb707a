#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded };

// Error codes of the ad network (negative codes are the SDK's own, 204 is "no fill").
namespace AdErrorCode {
inline constexpr int Unspecified = -1;
inline constexpr int NoFill = 204;
inline constexpr int AdLoadFailed = -5001;
inline constexpr int AdDisplayFailed = -4205;
inline constexpr int NetworkError = -1000;
inline constexpr int NetworkTimeout = -1001;
inline constexpr int NoNetwork = -1009;
inline constexpr int FullscreenAdAlreadyShowing = -23;
inline constexpr int FullscreenAdNotReady = -24;
inline constexpr int NoActivity = -5601;
inline constexpr int DontKeepActivitiesEnabled = -5602;

// "NoFill", "FullscreenAdAlreadyShowing", ...; an unknown code is its number as text.
std::string Name(int code);
std::optional<int> FromName(std::string_view name);
}  // namespace AdErrorCode

// What the network says about a loaded or shown ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "BANNER", "MREC", "INTER", "REWARDED"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;  // given to the show call (empty for views)
    std::string creativeIdentifier;
    double revenue = 0;             // USD per impression; -1 when unknown
    std::string revenuePrecision;   // "exact", "estimated", "publisher_defined", "undefined"
    std::string waterfallName;
    std::string waterfallTestName;
    int64_t latencyMillis = 0;      // how long the load took

    std::string ToString() const;
};

struct AdErrorInfo {
    int code = AdErrorCode::Unspecified;
    std::string message;
    int mediatedNetworkErrorCode = 0;
    std::string mediatedNetworkErrorMessage;
    std::string adLoadFailureInfo;
    int64_t latencyMillis = 0;
    std::string waterfallName;
    std::string waterfallTestName;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class AdViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

const char* AdFormatLabel(AdFormat format);

}  // namespace engine
