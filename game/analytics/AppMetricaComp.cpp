/*
 * Shapes game and ad data into JSON for the AppMetrica client. Init activates the client and
 * subscribes to the ad network's reports, whose callbacks lead back into ReportAdRevenue and
 * ReportAdLoadLatency. Named events pass through Send, which keeps them from the client until Init
 * has run, while revenue and user profiles go to the client directly. The subscriptions capture
 * this object, so OnDestroy has to end them.
 */
#include "game/analytics/AppMetricaComp.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AppMetricaClient.h"
#include "game/ads/AdInfo.h"
#include "game/ads/AppLovinComp.h"
#include "game/analytics/AnalyticsConfig.h"

void AppMetricaComp::Init() {
    // A second pass would subscribe again and report each ad twice.
    if (_initialized) return;
    engine::AppMetricaClient::Activate(AnalyticsConfig::Load().AppMetricaApiKey);
    // The two switches decide here whether to subscribe, so turning one on after Init does not
    // start its reports. A token left at 0 means there is no subscription to end.
    if (bSendAdRevenue)
        _revenueToken = AppLovinComp::OnAdRevenueReport.Subscribe([this](const AdNetworkAdInfo& a) {
            ReportAdRevenue(a.Revenue, a.AdFormat, a.NetworkName, a.AdUnitIdentifier, a.Placement);
        });
    if (bSendLatencyEvents)
        _loadedToken = AppLovinComp::OnAdLoadReport.Subscribe(
            [this](const std::string& adType, bool loaded, double latency, const std::string& waterfall) {
                ReportAdLoadLatency(loaded, latency, waterfall, adType);
            });
    _initialized = true;
}

void AppMetricaComp::OnDestroy() {
    if (_revenueToken) AppLovinComp::OnAdRevenueReport.Unsubscribe(_revenueToken);
    if (_loadedToken) AppLovinComp::OnAdLoadReport.Unsubscribe(_loadedToken);
    _revenueToken = _loadedToken = 0;
}

void AppMetricaComp::Send(const std::string& eventName, const ParamMap& parameters, bool flush) {
    // An event sent before Init is not queued for later. The device log below runs either way.
    if (!_initialized) {
        engine::Log::Error("YandexMetrica instance is null");
    } else {
        engine::AppMetricaClient::ReportEvent(eventName, parameters.json());
        if (flush) engine::AppMetricaClient::SendEventsBuffer();
    }
    if (bLogEventsOnDevice) {
        // Texts are taken without quotes and other values are dumped as JSON, giving lines such as
        // "placement: shop" and "connection: 1".
        std::string text;
        for (const auto& [key, value] : parameters.json().items())
            text += "\n" + key + ": " + (value.is_string() ? value.get<std::string>() : value.dump());
        engine::Log::Info("Event: {} and params: {}", eventName, text);
    }
}

void AppMetricaComp::SendCustomEvent(const std::string& eventName, const ParamMap* parameters, bool bSendEventsBuffer) {
    // Stands in for a null map, so the event goes out with an empty JSON object.
    static const ParamMap empty;
    Send(eventName, parameters ? *parameters : empty, bSendEventsBuffer);
}

void AppMetricaComp::RateUs(int rateResult) { Send("rate_us", ParamMap{{"rate_result", rateResult}}, false); }

// Updates the user profile instead of sending an event, and flushes at once rather than leaving
// the attribute in the buffer.
void AppMetricaComp::ABTestInitMetricaAttributes(const std::string& value) {
    nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
    attributes["ab_test_group"] = value;
    engine::AppMetricaClient::ReportUserProfile(attributes);
    engine::AppMetricaClient::SendEventsBuffer();
}

ParamMap AppMetricaComp::AdAttributes(const AdInfo& info) {
    // A type other than REWARDED or BANNER is reported as interstitial.
    const char* type = info.AdType == EAdType::REWARDED ? "rewarded"
                       : info.AdType == EAdType::BANNER ? "banner"
                                                        : "interstitial";
    return ParamMap{{"ad_type", type},
                    {"placement", info.Placement},
                    {"connection", info.HasInternet ? 1 : 0},
                    {"result", info.Availability}};
}

void AppMetricaComp::ReportAdAvailable(const AdInfo& info) { Send("video_ads_available", AdAttributes(info), false); }
void AppMetricaComp::ReportAdStarted(const AdInfo& info) { Send("video_ads_started", AdAttributes(info), false); }
void AppMetricaComp::ReportAdWatched(const AdInfo& info) { Send("video_ads_watch", AdAttributes(info), false); }

void AppMetricaComp::ReportAdDisplayError(const std::string& network, const std::string& errorMessage,
                                          const std::string& errorCode, const std::string& loadFailureInfo,
                                          const std::string& placement) {
    // Empty texts become the word "NULL" so that the parameter still shows up with a value; an
    // empty network becomes "unknown", and the placement is passed on as it is.
    auto orNull = [](const std::string& s) { return s.empty() ? std::string("NULL") : s; };
    Send("ad_display_error",
         ParamMap{{"network", network.empty() ? std::string("unknown") : network},
                  {"error_message", orNull(errorMessage)},
                  {"error_code", orNull(errorCode)},
                  {"ad_load_failure_info", orNull(loadFailureInfo)},
                  {"placement", placement}},
         false);
}

// Returns the first range whose upper bound lies above the latency, so the table must stay in
// ascending order. Bounds are exclusive: 999 gives "<1", 1000 gives "1-5" and 180000 falls through
// to ">180". A NaN fails each comparison and also ends up as ">180".
std::string AppMetricaComp::LatencyLabel(double ms) {
    struct Range {
        double below;
        const char* label;
    };
    static constexpr Range ranges[] = {{1000, "<1"},     {6000, "1-5"},     {10000, "5-10"},   {15000, "10-15"},
                                       {20000, "15-20"}, {25000, "20-25"},  {30000, "25-30"},  {40000, "30-40"},
                                       {50000, "40-50"}, {60000, "50-60"},  {90000, "60-90"},  {120000, "90-120"},
                                       {180000, "120-180"}};
    for (const auto& r : ranges)
        if (ms < r.below) return r.label;
    return ">180";
}

void AppMetricaComp::ReportAdLoadLatency(bool loaded, double latencyMillis, const std::string& waterfallName,
                                         const std::string& adType) {
    // Checked again because the switch may be turned off after Init has subscribed, and the method
    // can be called directly.
    if (!bSendLatencyEvents) return;
    Send(loaded ? "on_ad_loaded" : "on_ad_load_fail",
         ParamMap{{"latency", LatencyLabel(latencyMillis)}, {"waterfall_name", waterfallName}, {"ad_type", adType}},
         false);
}

void AppMetricaComp::ReportAdRevenue(double revenue, const std::string& adType, const std::string& network,
                                     const std::string& adUnitId, const std::string& placement) {
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
    // Send is bypassed here, so the initialised check has to be repeated.
    if (!bSendAdRevenue || !(revenue > 0) || !_initialized) return;
    engine::AppMetricaClient::AdRevenue r;
    r.amount = revenue;
    r.currency = "USD";
    r.adType = adType;
    r.adNetwork = network;
    r.adUnitId = adUnitId;
    r.placement = placement;
    engine::AppMetricaClient::ReportAdRevenue(r);
}
