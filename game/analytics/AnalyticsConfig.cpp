/*
 * Loads the analytics keys from the content file and then from the data-folder file, each writing
 * only the keys it holds as strings.
 */
#include "game/analytics/AnalyticsConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {
bool ReadInto(const std::filesystem::path& file, AnalyticsConfig& out) {
    auto text = engine::Files::Read(file, engine::FileKind::Settings);
    if (!text) return false;
    // Parses without exceptions; malformed text fails the object check below and leaves the keys
    // as they were.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warning("[Quorvel] {} is not a JSON object; its analytics settings are ignored", file.string());
        return false;
    }
    if (auto it = j.find("AppMetricaApiKey"); it != j.end() && it->is_string()) out.AppMetricaApiKey = *it;
    if (auto it = j.find("AppsFlyerDevKey"); it != j.end() && it->is_string()) out.AppsFlyerDevKey = *it;
    return true;
}
}  // namespace

AnalyticsConfig AnalyticsConfig::Load() {
    AnalyticsConfig c;
    const char* name = "analytics_config.json";
    bool found = ReadInto(engine::Application::contentPath() / "config" / name, c);
    // The read comes before || found so that the override is applied even after the content file
    // was read; a warning follows only when neither could be used.
    found = ReadInto(engine::Application::persistentDataPath() / name, c) || found;
    if (!found) engine::Log::Warning("[Quorvel] No analytics configuration found; analytics services get no keys");
    return c;
}
