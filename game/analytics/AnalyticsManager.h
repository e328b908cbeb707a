#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/analytics/ParamMap.h"

class AppMetricaComp;
class AppsFlyerComp;

// The in-house analytics manager: one object that survives scene loads, owns the AppMetrica and
// AppsFlyer components beside it, forwards custom events and reports the ad manager's ad lifecycle.
class AnalyticsManager : public engine::Component {
public:
    AnalyticsManager() = default;
    AnalyticsManager(const AnalyticsManager& o)
        : engine::Component(o), bUseAutoInit(o.bUseAutoInit), bSubscribeOnStart(o.bSubscribeOnStart) {}

    static AnalyticsManager* Instance();  // logs when there is none
    static bool Exists() { return s_instance.get() != nullptr; }

    static void CustomEvent(const std::string& eventName, const ParamMap& parameters, bool bSendEventsBuffer);
    static void RateUs(int rateResult);
    static void ABTestGroup(const std::string& GroupID);
    // The ad network finished initialising.
    static void OnAdNetworkInitialized();
    // Lets the ad network's start call OnAdNetworkInitialized; the start-up scene calls it once,
    // and a repeated call leaves a single listener.
    static void ListenToAdNetwork();

    void Init();
    bool initialized() const { return _initialized; }
    AppMetricaComp* appMetrica() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Scene settings.
    bool bUseAutoInit = true;
    bool bSubscribeOnStart = true;

private:
    static AppMetricaComp* Forwardee();
    void SubscribeToAds();
    void UnsubscribeFromAds();

    static inline engine::Ref<AnalyticsManager> s_instance;
    static inline int s_networkToken = 0;
    engine::Ref<AppMetricaComp> _appMetrica;
    engine::Ref<AppsFlyerComp> _appsFlyer;
    bool _initialized = false;
    bool _subscribed = false;
    int _availableToken = 0, _startedToken = 0, _shownToken = 0, _errorToken = 0;
};
