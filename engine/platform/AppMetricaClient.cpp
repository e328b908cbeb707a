/*
 * Records analytics calls as lines in a local journal named "appmetrica". Each report builds an
 * ordered JSON object and appends it, while a small service state holds the activation flag and
 * the number of events since the last buffer flush.
 */
#include "engine/platform/AppMetricaClient.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformLoop.h"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

struct MetricaState {
    bool activated = false;
    int pending = 0;
};

// The setup function registers a reset that closes the journal, so its file does not stay open
// past that reset.
MetricaState& S() {
    return PlatformLoop::ServiceState<MetricaState>([] {
        PlatformLoop::AddReset([] { AppMetricaClient::journal().Close(); });
    });
}

}  // namespace

AnalyticsJournal& AppMetricaClient::journal() {
    static AnalyticsJournal j("appmetrica");
    return j;
}

bool AppMetricaClient::Activate(const std::string& apiKey) {
    auto& s = S();
    if (apiKey.empty()) {
        Log::Warning("AppMetrica: activation refused without an API key");
        return false;
    }
    // Reached only with a non-empty key; the key itself is not written to the journal.
    s.activated = true;
    journal().Append("activate", json::object());
    return true;
}

bool AppMetricaClient::IsActivated() { return S().activated; }

void AppMetricaClient::ReportEvent(const std::string& name, const json& params) {
    auto& s = S();
    json f;
    f["event"] = name;
    f["params"] = params.is_null() ? json::object() : params;
    journal().Append("event", f);
    ++s.pending;
}

void AppMetricaClient::SendEventsBuffer() {
    auto& s = S();
    // Three events since the last flush give {"events": 3}, and counting restarts at zero. Ad
    // revenue and profile reports are not counted.
    journal().Append("buffer_flushed", json{{"events", s.pending}});
    s.pending = 0;
}

void AppMetricaClient::ReportAdRevenue(const AdRevenue& r) {
    json f;
    f["amount"] = r.amount;
    f["currency"] = r.currency;
    f["adType"] = r.adType;
    f["adNetwork"] = r.adNetwork;
    f["adUnitId"] = r.adUnitId;
    f["placement"] = r.placement;
    f["precision"] = r.precision;
    f["payload"] = r.payload.is_null() ? json::object() : r.payload;
    journal().Append("ad_revenue", f);
}

void AppMetricaClient::ReportUserProfile(const json& attributes) {
    // Called only for its side effect: it makes sure the service state, with its reset, is set up
    // before the journal is used.
    S();
    journal().Append("user_profile", json{{"attributes", attributes.is_null() ? json::object() : attributes}});
}

}  // namespace engine
