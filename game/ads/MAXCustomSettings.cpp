/*
 * Fills the ad settings by laying sources over one another: struct defaults, the content file, the
 * data-folder file, then the SDK key override. Each layer writes just the values it holds, so a
 * file may list only what it changes. Load runs the layers in that order, and ReadFile applies one
 * of them.
 */
#include "game/ads/MAXCustomSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {
// A missing key or a value of another type, such as 1 for true, leaves out untouched, which is
// what lets a partial file keep the earlier layer's value.
void ReadBool(const nlohmann::json& j, const char* key, bool& out) {
    if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = *it;
}
void ReadString(const nlohmann::json& j, const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) out = *it;
}
}  // namespace

bool MAXCustomSettings::ReadFile(const std::filesystem::path& file, MAXCustomSettings& out) {
    auto text = engine::Files::Read(file, engine::FileKind::Settings);
    if (!text) return false;
    // Exceptions are turned off, so malformed text gives a discarded value that fails the object
    // check, just as a top-level array does.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warning("[Quorvel] {} is not a JSON object; its ad settings are ignored", file.string());
        return false;
    }
    ReadBool(j, "bUseRewardeds", out.bUseRewardeds);
    ReadBool(j, "bUseInters", out.bUseInters);
    ReadBool(j, "bUseBanners", out.bUseBanners);
    ReadBool(j, "bShowMediationDebugger", out.bShowMediationDebugger);
    ReadString(j, "SDKKey", out.SDKKey);
    ReadString(j, "BannerID", out.BannerID);
    ReadString(j, "InterstitialID", out.InterstitialID);
    ReadString(j, "RewardedID", out.RewardedID);
    ReadString(j, "BannerID_IOS", out.BannerID_IOS);
    ReadString(j, "InterstitialID_IOS", out.InterstitialID_IOS);
    ReadString(j, "RewardedID_IOS", out.RewardedID_IOS);
    ReadString(j, "ConnectivityCheckAddress", out.ConnectivityCheckAddress);
    if (auto it = j.find("BannerBackground"); it != j.end() && it->is_string()) {
        const std::string text = *it;
        if (!engine::Color::TryParseHtml(text.c_str(), out.BannerBackground))
            engine::Log::Warning("[Quorvel] BannerBackground '{}' is not #RRGGBB[AA]; kept the previous colour", text);
    }
    // A value such as 30.0 or "30" is not an integer and is skipped without a log line.
    if (auto it = j.find("CooldownBetweenInterstitials"); it != j.end() && it->is_number_integer()) {
        // Read wide so a huge value is refused rather than wrapped into some other cooldown.
        constexpr long long kDay = 24 * 60 * 60;
        // Unsigned values above a day become 86401, which the range check then refuses: 45 is
        // stored, while 90000 and -5 are only logged.
        const long long v = it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(kDay)
                                ? kDay + 1
                                : it->get<long long>();
        if (v >= 0 && v <= kDay) out.CooldownBetweenInterstitials = static_cast<int>(v);
        else engine::Log::Warning("[Quorvel] CooldownBetweenInterstitials {} is outside 0..{} seconds; ignored", it->dump(), kDay);
    }
    return true;
}

namespace {
std::optional<std::string>& SdkKeyOverride() {
    // Built on first use, so an override can be set however early the caller runs.
    static std::optional<std::string> key;
    return key;
}
}  // namespace

void MAXCustomSettings::OverrideSdkKey(std::optional<std::string> key) { SdkKeyOverride() = std::move(key); }

bool MAXCustomSettings::Load(MAXCustomSettings& out) {
    const char* name = "ads_config.json";
    bool found = ReadFile(engine::Application::contentPath() / "config" / name, out);
    // ReadFile stands left of the || so that it runs even when the content file was found;
    // swapped, the override would be skipped. With a cooldown of 30 in the content file and 45
    // here, 45 wins.
    found = ReadFile(engine::Application::persistentDataPath() / name, out) || found;
    if (SdkKeyOverride()) out.SDKKey = *SdkKeyOverride();
    return found;
}
