#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Color.h"

// The ad network's configuration: which ad kinds are used, the SDK key and the ad unit
// identifiers. Read from "config/ads_config.json" in the content folder; a file of the same name
// in the data folder overrides it (both optional: with neither, nothing is configured and the ad
// network does not start).
struct MAXCustomSettings {
    bool bUseRewardeds = true;
    bool bUseInters = true;
    bool bUseBanners = true;
    bool bShowMediationDebugger = false;
    std::string SDKKey;
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedID;
    std::string BannerID_IOS;
    std::string InterstitialID_IOS;
    std::string RewardedID_IOS;
    engine::Color BannerBackground = engine::Color::clear();
    // The page the connectivity check asks for.
    std::string ConnectivityCheckAddress = "http://example.com/";
    // Seconds between interstitials, when the file sets it.
    std::optional<int> CooldownBetweenInterstitials;

    // Reads the content file, then the data-folder override; false when neither exists.
    static bool Load(MAXCustomSettings& out);
    // A key given outside the configuration (the ad simulator's settings file) replaces the
    // configured one, an empty one included; nothing: the configured key is used.
    static void OverrideSdkKey(std::optional<std::string> key);
    // Applies the settings of one JSON file over `out`; false (with a log line) when unreadable.
    static bool ReadFile(const std::filesystem::path& file, MAXCustomSettings& out);
};
