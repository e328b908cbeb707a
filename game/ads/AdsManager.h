#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ads/AdInfo.h"
#include "game/ads/AdNetworkAdInfo.h"
#include "game/ads/AdNetworkErrorInfo.h"
#include "game/ads/AppLovinComp.h"
#include "game/ads/BannerPosition.h"
#include "game/ads/EAdType.h"
#include "game/ads/EResultCode.h"
#include "game/ads/MAXCustomSettings.h"
#include "game/library/foundation/Signal.h"

// The in-house ad manager, one object that survives scene loads: the cooldown between
// interstitials, who asked for the ad in progress and its callback, display retries with another
// loaded ad, the connectivity check when nothing is loaded, and an ad record for every step.
class AdsManager : public engine::Component {
public:
    using EAdType = ::EAdType;
    using EResultCode = ::EResultCode;
    using Callback = std::function<void(bool)>;

    AdsManager() = default;
    AdsManager(const AdsManager& o)
        : engine::Component(o), bInitializeOnStart(o.bInitializeOnStart), CustomSettings(o.CustomSettings),
          CooldownBetweenInterstitials(o.CooldownBetweenInterstitials), bUseTermsAndATT(o.bUseTermsAndATT) {}

    static AdsManager* Instance() { return s_instance.get(); }
    // The manager exists, is initialised, and its ad network component is initialised.
    static bool Ready();

    static void ToggleBanner(bool bShow, BannerPosition position = BannerPosition::BottomCenter);
    static bool HasLoadedAd(EAdType type);
    static EResultCode ShowInter(engine::GameObject* owner, Callback callback, const std::string& Placement);
    static EResultCode ShowInter(const std::string& Placement);
    static EResultCode ShowInterForced(engine::GameObject* owner, Callback callback, const std::string& Placement);
    static EResultCode ShowRewarded(engine::GameObject* owner, Callback callback, const std::string& Placement);
    static EResultCode ShowRewardedWithSubstitution(engine::GameObject* owner, Callback callback,
                                                    const std::string& Placement);
    static EResultCode ShowInterWithSubstitution(engine::GameObject* owner, Callback callback,
                                                 const std::string& Placement);
    static float GetCooldownBetweenInters();
    static void RestartInterstitialCooldown();
    static float CooldownLeft();
    static void AddMediaSource(const std::string& source);

    void Initialize();
    // The player accepted the terms (the terms panel's button).
    void AcceptTerms();

    void Awake() override;
    void OnDestroy() override;

    // Settings.
    bool bInitializeOnStart = true;
    MAXCustomSettings CustomSettings;
    int CooldownBetweenInterstitials = 30;
    bool bUseTermsAndATT = false;
    // The terms gate's panel template (asset key) and the canvas it goes under (none: the first
    // active canvas).
    std::string TermsPanelTemplate = "TermsPanel";
    engine::Ref<engine::GameObject> TermsCanvas;

    // State.
    bool bHasInternet = true;
    engine::Ref<AppLovinComp> AppLovin;
    std::optional<AdInfo> CurrentAdInfo;
    float LastInterShown = 0;
    engine::Ref<engine::GameObject> AdsInstigatorObj;
    Callback CallbackPending;
    bool bReady = false;

    // Published callbacks.
    ZelkoTools::Signal<> OnAdsManagerInitialized;
    ZelkoTools::Signal<> OnNewRewardedLoaded;
    ZelkoTools::Signal<const AdNetworkAdInfo&, const AdNetworkErrorInfo&, const AdInfo&> OnAdDisplayError;
    ZelkoTools::Signal<const AdInfo&> OnAdShown;
    ZelkoTools::Signal<const AdInfo&> OnAdAvailable;
    ZelkoTools::Signal<const AdInfo&> OnAdStarted;

private:
    void ContinueInitialize();
    void RunTermsGate();
    bool CooldownElapsed() const;
    void Remember(engine::GameObject* owner, Callback callback);
    void ShowStep(EAdType type, const std::string& placement);
    void StartConnectivityCheck();
    void CallOwnerBack(bool result);

    // Network callbacks.
    void OnRewardedFinished(bool finished);
    void OnInterDismissed();
    void OnDisplayError(const AdNetworkAdInfo& ad, const AdNetworkErrorInfo& error, EAdType type);
    void OnAdLoaded(bool isRewarded);
    void OnBannerLoaded(bool loaded, const AdNetworkAdInfo& ad, const AdNetworkErrorInfo& error);
    void OnBannerRevenue(EAdType type, const AdNetworkAdInfo& ad);

    static inline engine::Ref<AdsManager> s_instance;
    int _tokens[6] = {};
    bool _initializing = false;
    engine::Ref<engine::GameObject> _termsPanel;
};
