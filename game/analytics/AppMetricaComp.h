#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/analytics/ParamMap.h"

struct AdInfo;

// Talks to the AppMetrica client: named events with parameter maps, ad lifecycle events, ad-load
// latency events and ad revenue.
class AppMetricaComp : public engine::Component {
public:
    AppMetricaComp() = default;
    AppMetricaComp(const AppMetricaComp& o)
        : engine::Component(o), bSendAdRevenue(o.bSendAdRevenue), bSendLatencyEvents(o.bSendLatencyEvents),
          bLogEventsOnDevice(o.bLogEventsOnDevice) {}

    // Connects to the client and subscribes to the ad network's revenue and load reports.
    void Init();
    bool initialized() const { return _initialized; }

    void SendCustomEvent(const std::string& eventName, const ParamMap* parameters, bool bSendEventsBuffer);
    void RateUs(int rateResult);
    void ABTestInitMetricaAttributes(const std::string& value);

    // Ad lifecycle reports from the ad manager.
    void ReportAdAvailable(const AdInfo& info);
    void ReportAdStarted(const AdInfo& info);
    void ReportAdWatched(const AdInfo& info);
    void ReportAdDisplayError(const std::string& network, const std::string& errorMessage,
                              const std::string& errorCode, const std::string& loadFailureInfo,
                              const std::string& placement);
    // Ad-load latency (when bSendLatencyEvents): "on_ad_loaded" or "on_ad_load_fail".
    void ReportAdLoadLatency(bool loaded, double latencyMillis, const std::string& waterfallName,
                             const std::string& adType);
    // Ad revenue (when bSendAdRevenue); zero or negative revenue is ignored.
    void ReportAdRevenue(double revenue, const std::string& adType, const std::string& network,
                         const std::string& adUnitId, const std::string& placement);

    // The ad attributes of an ad record, and the label of a load latency in milliseconds.
    static ParamMap AdAttributes(const AdInfo& info);
    static std::string LatencyLabel(double millis);

    void OnDestroy() override;

    // Scene settings.
    bool bSendAdRevenue = true;
    bool bSendLatencyEvents = true;
    bool bLogEventsOnDevice = false;

private:
    void Send(const std::string& eventName, const ParamMap& parameters, bool flush);
    bool _initialized = false;
    int _revenueToken = 0;
    int _loadedToken = 0;
    int _loadFailedToken = 0;
};
