#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/Signal.h"

namespace engine {

// Stand-in for AppsFlyer: initialisation with the developer key, start, the ad-revenue module,
// ad revenue and events written to "<data>/analytics/appsflyer.jsonl", and the install's
// conversion data delivered to listeners on the frame after Start. The conversion data is an
// organic install ({"af_status":"Organic"}, no media source) unless a test or the simulator
// settings set another.
class AppsFlyerClient {
public:
    struct AdRevenueData {
        std::string monetizationNetwork;  // the network that served the ad
        std::string mediationNetwork;     // the mediation platform
        std::string currency = "USD";
        double revenue = 0;
    };

    static void SetDebug(bool debug);
    // The key is a setting and is never written; an empty one is refused with a log line.
    static bool Init(const std::string& devKey);
    static void EnableTCFDataCollection(bool enabled);
    // Starts the session; the conversion data follows on a later frame. Refused before Init.
    static bool Start();
    static bool IsStarted();
    static void StartAdRevenue(bool debug);

    static void LogAdRevenue(const AdRevenueData& data, const nlohmann::ordered_json& additionalParameters = nlohmann::ordered_json::object());
    static void LogEvent(const std::string& name, const nlohmann::ordered_json& values = nlohmann::ordered_json::object());

    static Signal<const nlohmann::ordered_json&>& OnConversionDataSuccess();
    static const nlohmann::ordered_json& ConversionData();
    static void SetConversionData(nlohmann::ordered_json data);
    // {"af_status":"Non-organic","media_source":source}; an empty source means organic.
    static void SetMediaSource(const std::string& source);
    // The data's "media_source", or "Organic" when it has none.
    static std::string MediaSourceOf(const nlohmann::ordered_json& conversionData);

    static AnalyticsJournal& journal();
};

}  // namespace engine
