#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Subscription.h"
#include "game/ads/AdNetworkAdInfo.h"
#include "game/ads/AdNetworkErrorInfo.h"
#include "game/ads/BannerPosition.h"
#include "game/ads/EAdType.h"
#include "game/ads/MAXCustomSettings.h"
#include "game/library/foundation/Signal.h"

// Talks to the ad network: starts it with the SDK key and the targeting keywords, creates the
// bottom banner, keeps one interstitial and one rewarded ad loaded (a failed load retries after
// 3 s), shows them and turns the network's callbacks into a few simple events.
class AppLovinComp : public engine::Component {
public:
    static constexpr double RELOAD_DELAY = 3.0;

    AppLovinComp() = default;
    AppLovinComp(const AppLovinComp& o) : engine::Component(o), bShowDebug(o.bShowDebug) {}

    void Init(const MAXCustomSettings& settings);

    void ShowBanner(BannerPosition position);
    void HideBanner();
    bool IsInterstitialReady() const;
    bool IsRewardedReady() const;
    void ShowInterstitial(const std::string& placement);
    void ShowRewarded(const std::string& placement);
    void SetHasUserConsent(bool consent);

    // Stores the keyword (or replaces a different value); true when anything changed.
    bool AddKeyword(const std::string& keyword, const std::string& value);
    // Sends the network the list of all keywords, "keyword:value", in insertion order.
    void PushKeywords();
    std::vector<std::string> KeywordList() const;

    // "upper" unless the device is a handheld; a handheld is "upper" only with more than 5000 MB
    // of memory, more than 2000 MB of graphics memory, more than 7 processors and a screen of at
    // least 1080 x 1920.
    static std::string DeviceTier(bool handheld, int systemMemoryMB, int graphicsMemoryMB, int processorCount,
                                  int screenWidth, int screenHeight);

    void OnDestroy() override;

    MAXCustomSettings Settings;
    std::string RewardedID = "empty";
    std::string BannerID = "empty";
    std::string InterstitialID = "empty";
    bool bInitialized = false;
    bool bShowDebug = false;
    std::vector<std::pair<std::string, std::string>> Keywords;
    std::optional<AdNetworkAdInfo> ShowedInfo;

    ZelkoTools::Signal<bool> onFinishAdsEvent;
    ZelkoTools::Signal<const AdNetworkAdInfo&, const AdNetworkErrorInfo&, EAdType> onErrorEvent;
    ZelkoTools::Signal<> onInterDismissedEvent;
    ZelkoTools::Signal<> OnBannerInitialized;
    ZelkoTools::Signal<bool> onAdLoadedEvent;
    // Banner load results: loaded or not, the ad's info, the error (when it failed).
    ZelkoTools::Signal<bool, const AdNetworkAdInfo&, const AdNetworkErrorInfo&> onBannerLoadedEvent;
    ZelkoTools::Signal<EAdType, const AdNetworkAdInfo&> onBannerRevenueEvent;

    // Reports for the analytics services, from every ad network instance.
    // Load latency: ad type ("interstitial", "rewarded", "banner"), loaded, latency, waterfall name.
    static inline ZelkoTools::Signal<const std::string&, bool, double, const std::string&> OnAdLoadReport;
    // Paid impression of any format ("INTER", "REWARDED", "BANNER", "MREC").
    static inline ZelkoTools::Signal<const AdNetworkAdInfo&> OnAdRevenueReport;
    // The network finished starting; the analytics begin with it.
    static inline ZelkoTools::Signal<> OnNetworkInitialized;

private:
    void OnSdkInitialized();
    void SetupBanners();
    void SetupInterstitials();
    void SetupRewardeds();
    void LoadInterstitial();
    void LoadRewarded();

    bool _firstInterLoad = true;
    bool _firstRewardedLoad = true;
    bool _initStarted = false;
    std::vector<engine::Subscription> _sdk;
};
