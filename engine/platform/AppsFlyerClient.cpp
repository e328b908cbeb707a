/*
 * Journals the start-up, revenue and event calls locally and hands the install's conversion data
 * to listeners. Init must succeed before Start; Start then posts a single delivery, so listeners
 * added before that post runs still hear the answer. Flags, conversion data and the signal sit in
 * one service state, while the journal is a function-local static that the reset hook closes.
 */
#include "engine/platform/AppsFlyerClient.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformLoop.h"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

json Organic() { return json{{"af_status", "Organic"}}; }

struct FlyerState {
    bool debug = false;
    bool initialized = false;
    bool started = false;
    bool tcf = false;
    json conversion = Organic();
    Signal<const json&> onConversion;
};

// The hook given to ServiceState registers a reset that drops the listeners and closes the
// journal, so neither outlives a reset.
FlyerState& S() {
    return PlatformLoop::ServiceState<FlyerState>([] {
        PlatformLoop::AddReset([] {
            S().onConversion.Clear();
            AppsFlyerClient::journal().Close();
        });
    });
}

}  // namespace

AnalyticsJournal& AppsFlyerClient::journal() {
    static AnalyticsJournal j("appsflyer");
    return j;
}

void AppsFlyerClient::SetDebug(bool debug) { S().debug = debug; }

bool AppsFlyerClient::Init(const std::string& devKey) {
    auto& s = S();
    if (devKey.empty()) {
        Log::Warning("AppsFlyer: initialisation refused without a developer key");
        return false;
    }
    s.initialized = true;
    journal().Append("init", json{{"debug", s.debug}});
    return true;
}

void AppsFlyerClient::EnableTCFDataCollection(bool enabled) { S().tcf = enabled; }

bool AppsFlyerClient::Start() {
    auto& s = S();
    if (!s.initialized) {
        Log::Warning("AppsFlyer: Start before Init is ignored");
        return false;
    }
    // A repeated Start succeeds without a second journal line or a second delivery.
    if (s.started) return true;
    s.started = true;
    journal().Append("start", json{{"tcfDataCollection", s.tcf}});
    PlatformLoop::Post(0, [] {
        auto& st = S();
        // Read when the post runs, so data set after Start but before delivery is what listeners
        // get. The copy keeps their reference valid if one of them calls SetConversionData.
        json data = st.conversion;
        st.onConversion.Emit(data);
    });
    return true;
}

bool AppsFlyerClient::IsStarted() { return S().started; }

void AppsFlyerClient::StartAdRevenue(bool debug) { journal().Append("ad_revenue_start", json{{"debug", debug}}); }

void AppsFlyerClient::LogAdRevenue(const AdRevenueData& d, const json& extra) {
    // Touches the state for its reset hook alone; no field is needed here.
    S();
    json f;
    f["monetizationNetwork"] = d.monetizationNetwork;
    f["mediationNetwork"] = d.mediationNetwork;
    f["currency"] = d.currency;
    f["revenue"] = d.revenue;
    f["additionalParameters"] = extra.is_null() ? json::object() : extra;
    journal().Append("ad_revenue", f);
}

void AppsFlyerClient::LogEvent(const std::string& name, const json& values) {
    S();
    journal().Append("event", json{{"event", name}, {"params", values.is_null() ? json::object() : values}});
}

Signal<const json&>& AppsFlyerClient::OnConversionDataSuccess() { return S().onConversion; }
const json& AppsFlyerClient::ConversionData() { return S().conversion; }
// Anything but an object, such as null or an array, falls back to the organic record.
void AppsFlyerClient::SetConversionData(json data) { S().conversion = data.is_object() ? std::move(data) : Organic(); }

void AppsFlyerClient::SetMediaSource(const std::string& source) {
    if (source.empty()) SetConversionData(Organic());
    else SetConversionData(json{{"af_status", "Non-organic"}, {"media_source", source}});
}

std::string AppsFlyerClient::MediaSourceOf(const json& data) {
    if (data.is_object()) {
        auto it = data.find("media_source");
        // A missing, non-string or empty value ends at the fallback: {"media_source":""} gives
        // "Organic".
        if (it != data.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    }
    return "Organic";
}

}  // namespace engine
