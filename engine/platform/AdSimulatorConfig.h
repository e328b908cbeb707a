#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AdTypes.h"

namespace engine {

// How the offline ad network behaves for one ad format.
struct AdFormatSettings {
    double fillRate = 1.0;             // share of loads that fill (0..1)
    double loadLatencySeconds = 0.5;   // from the load call to its answer
    int loadErrorCode = AdErrorCode::NoFill;  // the code of loads that do not fill
    int failNextLoads = 0;             // this many coming loads fail with loadErrorCode (-1: all)
    int displayErrorCode = AdErrorCode::AdDisplayFailed;
    int failNextDisplays = 0;          // this many coming shows fail with displayErrorCode (-1: all)
    double revenue = 0.01;             // USD per impression
    std::string revenuePrecision = "estimated";
    double displaySeconds = 5;         // full-screen: time on screen (rewarded: until the reward)
};

// Everything the ad simulator can be told: the defaults give ads after a short latency. The game
// reads one from a JSON file (`--ads FILE`) with the same keys; error codes may be given as
// numbers or names ("FullscreenAdAlreadyShowing").
struct AdSimulatorConfig {
    enum class RewardedOutcome { Complete, CloseEarly };

    std::string sdkKey;                  // used when the caller sets none; no key refuses to start
    double initLatencySeconds = 0.2;
    std::vector<std::string> networks = {"SimulatedNetwork"};  // network names, picked at random
    std::string countryCode = "US";
    bool online = true;                  // false: every load fails with NoNetwork
    std::string connectivity;            // "", "auto", "real", "online", "offline": the connectivity check's mode
    bool autoClose = true;               // full-screen ads close by themselves after displaySeconds
    RewardedOutcome rewardedOutcome = RewardedOutcome::Complete;
    double closeEarlyAfterSeconds = 2;   // CloseEarly: the viewer closes after this long
    std::string rewardLabel = "coins";
    int rewardAmount = 1;
    double viewRefreshSeconds = 30;      // banners and medium rectangles reload this often

    AdFormatSettings banner{1.0, 0.5, AdErrorCode::NoFill, 0, AdErrorCode::AdDisplayFailed, 0, 0.001, "estimated", 0};
    AdFormatSettings mrec{1.0, 0.5, AdErrorCode::NoFill, 0, AdErrorCode::AdDisplayFailed, 0, 0.002, "estimated", 0};
    AdFormatSettings interstitial{1.0, 0.5, AdErrorCode::NoFill, 0, AdErrorCode::AdDisplayFailed, 0, 0.01, "estimated", 5};
    AdFormatSettings rewarded{1.0, 0.5, AdErrorCode::NoFill, 0, AdErrorCode::AdDisplayFailed, 0, 0.02, "estimated", 15};

    AdFormatSettings& format(AdFormat f);
    const AdFormatSettings& format(AdFormat f) const;

    // The keys present in `doc` override `base`; an error (wrong type, unknown key, bad value)
    // is described in `error` and gives nothing.
    static std::optional<AdSimulatorConfig> FromJson(const nlohmann::json& doc, const AdSimulatorConfig& base,
                                                     std::string* error);
    // Reads a file; a missing or bad file logs one line and gives nothing.
    static std::optional<AdSimulatorConfig> LoadFile(const std::filesystem::path& path);
};

}  // namespace engine
