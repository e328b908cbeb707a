#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/Subscription.h"

// Reports ad revenue to AppsFlyer and hands the install's media source to the ad manager as an
// ad-targeting keyword.
class AppsFlyerComp : public engine::Component {
public:
    AppsFlyerComp() = default;
    AppsFlyerComp(const AppsFlyerComp& o) : engine::Component(o), AppsFlyerDevKey(o.AppsFlyerDevKey), bIsDebug(o.bIsDebug) {}

    void Init();
    bool initialized() const { return _initialized; }

    // One revenue report of the ad network (interstitial, rewarded, banner or medium rectangle).
    void LogRevenue(const std::string& network, double revenue, const std::string& adUnitId);
    void OnConversionDataSuccess(const std::string& mediaSource);

    void OnDestroy() override;

    // Scene settings; the developer key comes from the analytics configuration.
    std::string AppsFlyerDevKey;
    bool bIsDebug = false;

private:
    bool _initialized = false;
    int _revenueToken = 0;
    engine::Subscription _conversion;
};
