/*
 * Passes ad events and custom events on to AppMetrica through one manager that survives scene
 * loads. ListenToAdNetwork waits for the ad network to start, which runs Init when bUseAutoInit is
 * set; Init starts both analytics components and stores them. Separately, SubscribeToAds connects
 * to the AdsManager signals. Events pass through Forwardee, which drops them with a warning until
 * Init has stored the AppMetrica component.
 */
#include "game/analytics/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppLovinComp.h"
#include "game/analytics/AppMetricaComp.h"
#include "game/analytics/AppsFlyerComp.h"

AnalyticsManager* AnalyticsManager::Instance() {
    AnalyticsManager* m = s_instance.get();
    if (!m) engine::Log::Warning("AnalyticsManager wasn't created yet!");
    return m;
}

void AnalyticsManager::Awake() {
    // The first manager wins. A duplicate destroys its whole game object, and the check in
    // OnDestroy keeps it from clearing the first one's s_instance.
    if (AnalyticsManager* other = s_instance.get(); other && other != this) {
        engine::Log::Warning("Already have Analytics on scene!");
        engine::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::Start() {
    if (bSubscribeOnStart) SubscribeToAds();
}

void AnalyticsManager::OnDestroy() {
    UnsubscribeFromAds();
    if (s_instance.get() == this) s_instance.reset();
}

void AnalyticsManager::SubscribeToAds() {
    AdsManager* ads = AdsManager::Instance();
    // If there is no AdsManager yet, nothing is connected and no retry is planned, so
    // SubscribeToAds must be called again. The flag prevents a second set of handlers, which would
    // report each ad twice.
    if (!ads || _subscribed) return;
    // The handlers capture nothing and look up the manager when an event arrives, so they hold no
    // pointer that could go stale.
    _availableToken = ads->OnAdAvailable.Subscribe([](const AdInfo& i) {
        if (auto* m = Forwardee()) m->ReportAdAvailable(i);
    });
    _startedToken = ads->OnAdStarted.Subscribe([](const AdInfo& i) {
        if (auto* m = Forwardee()) m->ReportAdStarted(i);
    });
    _shownToken = ads->OnAdShown.Subscribe([](const AdInfo& i) {
        if (auto* m = Forwardee()) m->ReportAdWatched(i);
    });
    _errorToken = ads->OnAdDisplayError.Subscribe(
        [](const AdNetworkAdInfo& ad, const AdNetworkErrorInfo& error, const AdInfo& record) {
            if (auto* m = Forwardee())
                m->ReportAdDisplayError(ad.NetworkName, error.Message, error.CodeName, error.AdLoadFailureInfo,
                                        record.Placement);
        });
    _subscribed = true;
}

void AnalyticsManager::UnsubscribeFromAds() {
    if (!_subscribed) return;
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->OnAdAvailable.Unsubscribe(_availableToken);
        ads->OnAdStarted.Unsubscribe(_startedToken);
        ads->OnAdShown.Unsubscribe(_shownToken);
        ads->OnAdDisplayError.Unsubscribe(_errorToken);
    }
    // Cleared even when the AdsManager is already gone, so that a later SubscribeToAds can connect
    // to a new one.
    _subscribed = false;
}

AppMetricaComp* AnalyticsManager::Forwardee() {
    AnalyticsManager* m = s_instance.get();
    if (!m) {
        engine::Log::Warning("[Quorvel] Analytics Manager doesn't exist!");
        return nullptr;
    }
    AppMetricaComp* c = m->_appMetrica.get();
    if (!c) {
        engine::Log::Warning("[Quorvel] AppMetrica was not initialized!");
        return nullptr;
    }
    return c;
}

void AnalyticsManager::CustomEvent(const std::string& eventName, const ParamMap& parameters, bool bSendEventsBuffer) {
    if (AppMetricaComp* c = Forwardee()) c->SendCustomEvent(eventName, &parameters, bSendEventsBuffer);
}

void AnalyticsManager::RateUs(int rateResult) {
    if (AppMetricaComp* c = Forwardee()) c->RateUs(rateResult);
}

void AnalyticsManager::ABTestGroup(const std::string& GroupID) {
    if (AppMetricaComp* c = Forwardee()) c->ABTestInitMetricaAttributes(GroupID);
}

void AnalyticsManager::OnAdNetworkInitialized() {
    AnalyticsManager* m = s_instance.get();
    if (!m) {
        engine::Log::Error("[Quorvel] Error in initializing Analytics! It doesn't exist on Scene!");
        return;
    }
    // With bUseAutoInit off, other code has to call Init itself.
    if (m->bUseAutoInit) m->Init();
}

void AnalyticsManager::ListenToAdNetwork() {
    // Dropping the previous token first keeps a single subscription however often this is called;
    // two would make Init run again and log its warning.
    AppLovinComp::OnNetworkInitialized.Unsubscribe(s_networkToken);
    s_networkToken = AppLovinComp::OnNetworkInitialized.Subscribe([] { OnAdNetworkInitialized(); });
}

void AnalyticsManager::Init() {
    if (_initialized) {
        engine::Log::Warning(
            "[Quorvel] Analytics is trying to initialize for the second time. Check if there is a logic error!");
        return;
    }
    if (AppMetricaComp* c = GetComponent<AppMetricaComp>()) {
        c->Init();
        // Stored only after its own Init returns, so events sent during that call are still
        // dropped by Forwardee.
        _appMetrica = c;
        engine::Log::Info("[Quorvel] AppMetrica is INITIALIZED!");
    } else {
        engine::Log::Error("[Quorvel] AppMetrica is NOT INITIALIZED!");
    }
    if (AppsFlyerComp* c = GetComponent<AppsFlyerComp>()) {
        c->Init();
        _appsFlyer = c;
        engine::Log::Info("[Quorvel] AppsFlyer is INITIALIZED!");
    } else {
        engine::Log::Error("[Quorvel] AppsFlyer is NOT INITIALIZED!");
    }
    // Set even when a component was missing, so one added later is not picked up by calling Init
    // again.
    _initialized = true;
}

AppMetricaComp* AnalyticsManager::appMetrica() const { return _appMetrica.get(); }
