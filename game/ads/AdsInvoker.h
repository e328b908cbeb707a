#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/ads/AdsInvokerCallingPoint.h"

// Decides when the game asks for ads: the bottom banner, an interstitial at two moments of a level
// (after the stencil is lifted and before cleaning), each announced by the 3-second ad-break
// panel, and the level going on once the ad is over or was not shown.
class AdsInvoker : public engine::Component {
public:
    using CallingPoint = AdsInvokerCallingPoint;
    static constexpr float AD_BREAK_SECONDS = 3;

    AdsInvoker() = default;
    AdsInvoker(const AdsInvoker& o) : engine::Component(o) {}

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial(AdsInvokerCallingPoint callingPoint);
    void StartLoopDisplayInterAd(AdsInvokerCallingPoint callingPoint);
    void StopLoopDisplayInterAd();

    void OnInterAdIsOver(bool Success);

    bool loopRunning() const { return _isLoopedDisplayInterAdEnabled; }
    float interAdsIntervalInSeconds() const { return _interAdsIntervalInSeconds; }

private:
    engine::Routine InterstitialSequence();
    engine::Routine LoopDisplayInterAd();

    AdsInvokerCallingPoint _callingPoint = AdsInvokerCallingPoint::After_Removal_Stencil;
    bool _isLoopedDisplayInterAdEnabled = false;
    bool _isCanLoopedDisplayInterAd = false;
    float _interAdsIntervalInSeconds = 30;
    engine::RoutineHandle _loopRoutine;
};
