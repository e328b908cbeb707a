#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsJournal.h"

namespace engine {

// Stand-in for the AppMetrica client: named events with their parameter object, the event
// buffer flush, ad revenue and user-profile attributes, each one line of
// "<data>/analytics/appmetrica.jsonl" exactly as received.
class AppMetricaClient {
public:
    struct AdRevenue {
        double amount = 0;
        std::string currency = "USD";
        std::string adType;       // "interstitial", "rewarded", "banner", ...
        std::string adNetwork;    // the network that served the ad
        std::string adUnitId;
        std::string placement;
        std::string precision;
        nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    };

    // Starts a session. The key is a setting and is not written anywhere; an empty one is
    // refused with a log line (reports are still recorded).
    static bool Activate(const std::string& apiKey);
    static bool IsActivated();

    // Writes {"type":"event","event":name,"params":params}; a non-object params is recorded as
    // given, a null one as {}.
    static void ReportEvent(const std::string& name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
    // Writes {"type":"buffer_flushed","events":<events reported since the last flush>}.
    static void SendEventsBuffer();
    static void ReportAdRevenue(const AdRevenue& revenue);
    // Writes {"type":"user_profile","attributes":attributes}.
    static void ReportUserProfile(const nlohmann::ordered_json& attributes);

    static AnalyticsJournal& journal();
};

}  // namespace engine
