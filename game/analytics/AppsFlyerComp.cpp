/*
 * Starts the AppsFlyer client and links it to the ad code in both directions: revenue reports flow
 * from the ad network to LogRevenue, and the install's media source flows from the client to
 * AdsManager. Both callbacks capture this object, so OnDestroy releases them.
 */
#include "game/analytics/AppsFlyerComp.h"

#include <nlohmann/json.hpp>

#include "engine/platform/AppsFlyerClient.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppLovinComp.h"
#include "game/analytics/AnalyticsConfig.h"

void AppsFlyerComp::Init() {
    if (_initialized) return;
    // A key that is already set wins; the configuration is read only when the field is empty.
    if (AppsFlyerDevKey.empty()) AppsFlyerDevKey = AnalyticsConfig::Load().AppsFlyerDevKey;
    engine::AppsFlyerClient::SetDebug(bIsDebug);
    engine::AppsFlyerClient::Init(AppsFlyerDevKey);
    // Connected before Start so that the handler is in place when the client begins working.
    _conversion = engine::AppsFlyerClient::OnConversionDataSuccess().Connect(
        [this](const nlohmann::ordered_json& data) {
            OnConversionDataSuccess(engine::AppsFlyerClient::MediaSourceOf(data));
        });
    engine::AppsFlyerClient::EnableTCFDataCollection(true);
    engine::AppsFlyerClient::Start();
    engine::AppsFlyerClient::StartAdRevenue(bIsDebug);
    _revenueToken = AppLovinComp::OnAdRevenueReport.Subscribe(
        [this](const AdNetworkAdInfo& a) { LogRevenue(a.NetworkName, a.Revenue, a.AdUnitIdentifier); });
    _initialized = true;
}

void AppsFlyerComp::LogRevenue(const std::string& network, double revenue, const std::string& adUnitId) {
    // Zero, negative and NaN revenue is skipped.
    if (!(revenue > 0)) return;
    engine::AppsFlyerClient::AdRevenueData data;
    data.monetizationNetwork = network;
    data.mediationNetwork = "applovinmax";
    data.currency = "USD";
    data.revenue = revenue;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    // The ad unit travels as an extra parameter beside the fixed revenue fields.
    extra["custom_AdUnitIdentifier"] = adUnitId;
    engine::AppsFlyerClient::LogAdRevenue(data, extra);
}

void AppsFlyerComp::OnConversionDataSuccess(const std::string& mediaSource) { AdsManager::AddMediaSource(mediaSource); }

void AppsFlyerComp::OnDestroy() {
    if (_revenueToken) AppLovinComp::OnAdRevenueReport.Unsubscribe(_revenueToken);
    _revenueToken = 0;
    _conversion.reset();
}
