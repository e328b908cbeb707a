/*
 * Waits for the Firebase dependency check, then turns ad revenue reports into "ad_impression"
 * events. Start only launches the check; its callback enables collection and subscribes to the
 * reports, so revenue arriving before that is not logged here. OnDestroy ends the subscription,
 * whose callback captures this object.
 */
#include "game/analytics/FirebaseComp.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FirebaseAnalyticsClient.h"
#include "game/ads/AppLovinComp.h"

void FirebaseComp::Start() {
    using Status = engine::FirebaseAnalyticsClient::DependencyStatus;
    engine::FirebaseAnalyticsClient::CheckAndFixDependenciesAsync(engine::OwnedCallback<Status>(
        [this](Status status) {
            // On failure the component stays uninitialised and unsubscribed, and the check is not
            // repeated.
            if (status != Status::Available) {
                engine::Log::Error("Could not resolve all Firebase dependencies: {}",
                                   engine::FirebaseAnalyticsClient::ToString(status));
                return;
            }
            engine::Log::Info("Analytics exist");
            engine::FirebaseAnalyticsClient::SetAnalyticsCollectionEnabled(true);
            _initialized = true;
            _revenueToken = AppLovinComp::OnAdRevenueReport.Subscribe([this](const AdNetworkAdInfo& a) {
                LogRevenue(a.NetworkName, a.AdUnitIdentifier, a.AdFormat, a.Revenue, a.Description());
            });
        },
        this));
}

void FirebaseComp::LogRevenue(const std::string& network, const std::string& adUnitId, const std::string& adFormat,
                              double revenue, const std::string& description) {
    // LogRevenue is public, so a direct call can come before the check has succeeded. The negated
    // comparison also refuses NaN.
    if (!_initialized || !(revenue > 0)) return;
    // The value and currency are sent together, as Firebase needs both to count revenue.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["ad_platform"] = "AppLovin";
    params["ad_source"] = network;
    params["ad_unit_name"] = adUnitId;
    params["ad_format"] = adFormat;
    params["value"] = revenue;
    params["currency"] = "USD";
    engine::FirebaseAnalyticsClient::LogEvent("ad_impression", params);
    engine::Log::Info("[Quorvel] Revenue logged {}", description);
}

void FirebaseComp::OnDestroy() {
    // The token is still 0 if the dependency check never succeeded.
    if (_revenueToken) AppLovinComp::OnAdRevenueReport.Unsubscribe(_revenueToken);
    _revenueToken = 0;
}
