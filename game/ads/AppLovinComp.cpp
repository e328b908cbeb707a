/*
 * Turns the ad network's callbacks into the signals the game listens to. Init stores the settings
 * and starts the SDK; once the SDK reports that it is up, OnSdkInitialized sets up the enabled
 * formats, and each connects its handlers before its first create or load call. From then on the
 * interstitial and rewarded handlers keep a cycle going: load, show, and load again after the ad
 * closes or fails. ShowedInfo is shared by the rewarded handlers and decides which of them reports
 * the outcome. The subscriptions stay in _sdk until OnDestroy.
 */
#include "game/ads/AppLovinComp.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/core/Screen.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/PlatformLoop.h"

namespace {

// A non-empty waterfall test name wins over the plain waterfall name, so a report from a test
// names the test. The error overload follows the same rule.
AdNetworkAdInfo Convert(const engine::AdInfo& a) {
    AdNetworkAdInfo out;
    out.NetworkName = a.networkName;
    out.AdUnitIdentifier = a.adUnitIdentifier;
    out.AdFormat = a.adFormat;
    out.Placement = a.placement;
    out.WaterfallName = a.waterfallTestName.empty() ? a.waterfallName : a.waterfallTestName;
    out.Revenue = a.revenue;
    out.LatencyMillis = static_cast<double>(a.latencyMillis);
    return out;
}

AdNetworkErrorInfo Convert(const engine::AdErrorInfo& e) {
    AdNetworkErrorInfo out;
    out.Code = e.code;
    out.CodeName = engine::AdErrorCode::Name(e.code);
    out.Message = e.message;
    out.AdLoadFailureInfo = e.adLoadFailureInfo;
    out.WaterfallName = e.waterfallTestName.empty() ? e.waterfallName : e.waterfallTestName;
    out.LatencyMillis = static_cast<double>(e.latencyMillis);
    return out;
}

engine::AdViewPosition ToView(BannerPosition p) {
    return p == BannerPosition::TopCenter ? engine::AdViewPosition::TopCenter : engine::AdViewPosition::BottomCenter;
}

}  // namespace

std::string AppLovinComp::DeviceTier(bool handheld, int systemMemoryMB, int graphicsMemoryMB, int processorCount,
                                     int screenWidth, int screenHeight) {
    if (!handheld) return "upper";
    // The memory and processor limits are strict while the screen limits are inclusive: 5001 MB,
    // 2001 MB, 8 processors and 1080 x 1920 give "upper", but exactly 5000 MB gives "lower". Width
    // and height are compared as passed, without regard to rotation.
    const bool strong = systemMemoryMB > 5000 && graphicsMemoryMB > 2000 && processorCount > 7 &&
                        screenHeight >= 1920 && screenWidth >= 1080;
    return strong ? "upper" : "lower";
}

// Every call replaces Settings, but the SDK is started at most once. An empty key returns before
// _initStarted is set, so a later call with a key can still start it.
void AppLovinComp::Init(const MAXCustomSettings& settings) {
    Settings = settings;
    if (_initStarted) return;
    if (Settings.SDKKey.empty()) {
        engine::Log::Warning("[Quorvel] Cant init SDK with a null SDK key!");
        return;
    }
    _initStarted = true;
    // Connected before InitializeSdk so that the callback cannot arrive with nobody listening.
    _sdk.push_back(engine::AdNetwork::OnSdkInitialized().Connect(
        [this](const engine::AdNetwork::SdkConfiguration&) { OnSdkInitialized(); }));
    engine::AdNetwork::SetSdkKey(Settings.SDKKey);
    engine::AdNetwork::InitializeSdk();
    engine::AdNetwork::SetVerboseLogging(bShowDebug);
    std::string version = engine::Application::version();
    // Drops the dots, so version "1.4.2" is sent as "app_version:142".
    version.erase(std::remove(version.begin(), version.end(), '.'), version.end());
    const auto& device = engine::DeviceInfo::facts();
    AddKeyword("tier", DeviceTier(device.handheld, device.systemMemoryMB, device.graphicsMemoryMB, device.processorCount,
                                  engine::Screen::width(), engine::Screen::height()));
    AddKeyword("app_version", version);
    PushKeywords();
}

// Keeps each keyword once and leaves a replaced one at its old position. This only changes the
// local list; the network sees nothing until PushKeywords is called.
bool AppLovinComp::AddKeyword(const std::string& keyword, const std::string& value) {
    for (auto& [k, v] : Keywords) {
        if (k != keyword) continue;
        if (v == value) return false;
        v = value;
        return true;
    }
    Keywords.emplace_back(keyword, value);
    return true;
}

std::vector<std::string> AppLovinComp::KeywordList() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : Keywords) out.push_back(k + ":" + v);
    return out;
}

void AppLovinComp::PushKeywords() {
    auto list = KeywordList();
    // The old keywords are cleared first, then the full list is sent, so a push replaces the
    // earlier set and does not add to it.
    engine::AdNetwork::SetTargetingKeywords({});
    if (bShowDebug)
        for (const auto& entry : list) engine::Log::Info("Keyword recorded: {}", entry);
    engine::AdNetwork::SetTargetingKeywords(std::move(list));
}

void AppLovinComp::SetHasUserConsent(bool consent) { engine::AdNetwork::SetHasUserConsent(consent); }

void AppLovinComp::OnSdkInitialized() {
    // A repeated SDK callback must not run the setup again, or each handler would be connected
    // twice and every event reported twice.
    if (bInitialized) return;
    if (Settings.bShowMediationDebugger) engine::AdNetwork::ShowMediationDebugger();
    if (Settings.bUseBanners) SetupBanners();
    if (Settings.bUseRewardeds) SetupRewardeds();
    if (Settings.bUseInters) SetupInterstitials();
    engine::Log::Info("[Quorvel] AppLovin is initialized");
    OnNetworkInitialized.Raise();
    // Set last, so listeners called during the setup or by OnNetworkInitialized still find the
    // readiness checks false and ShowBanner doing nothing.
    bInitialized = true;
}

void AppLovinComp::SetupBanners() {
    auto& banner = engine::AdNetwork::Banner();
    _sdk.push_back(banner.OnAdLoaded.Connect([this](const std::string&, const engine::AdInfo& a) {
        AdNetworkAdInfo info = Convert(a);
        OnAdLoadReport.Raise("banner", true, info.LatencyMillis, info.WaterfallName);
        onBannerLoadedEvent.Raise(true, info, AdNetworkErrorInfo{});
    }));
    // A failed banner load is only reported; unlike the other two formats, no retry is posted
    // here.
    _sdk.push_back(banner.OnAdLoadFailed.Connect([this](const std::string&, const engine::AdErrorInfo& e) {
        AdNetworkErrorInfo err = Convert(e);
        OnAdLoadReport.Raise("banner", false, err.LatencyMillis, err.WaterfallName);
        onBannerLoadedEvent.Raise(false, AdNetworkAdInfo{}, err);
    }));
    _sdk.push_back(banner.OnAdRevenuePaid.Connect([this](const std::string&, const engine::AdInfo& a) {
        AdNetworkAdInfo info = Convert(a);
        OnAdRevenueReport.Raise(info);
        onBannerRevenueEvent.Raise(EAdType::BANNER, info);
    }));
    // Without a configured identifier BannerID keeps its default text "empty", and the create call
    // below still uses it.
    if (Settings.BannerID.empty()) engine::Log::Warning("[Quorvel] Banner ID in Settings is Empty!");
    else BannerID = Settings.BannerID;
    engine::AdNetwork::CreateBanner(BannerID, engine::AdViewPosition::BottomCenter);
    engine::AdNetwork::SetBannerBackgroundColor(BannerID, Settings.BannerBackground);
    OnBannerInitialized.Raise();
}

// A request made before the SDK is up is dropped, not remembered, so the caller has to ask again
// later. The position is updated before showing, so the banner does not appear in its old place
// first.
void AppLovinComp::ShowBanner(BannerPosition position) {
    if (!bInitialized) return;
    engine::AdNetwork::UpdateBannerPosition(BannerID, ToView(position));
    engine::AdNetwork::ShowBanner(BannerID);
}

void AppLovinComp::HideBanner() {
    if (!bInitialized) return;
    engine::AdNetwork::HideBanner(BannerID);
}

void AppLovinComp::SetupInterstitials() {
    auto& inter = engine::AdNetwork::Interstitial();
    _sdk.push_back(inter.OnAdLoaded.Connect([this](const std::string&, const engine::AdInfo& a) {
        AdNetworkAdInfo info = Convert(a);
        OnAdLoadReport.Raise("interstitial", true, info.LatencyMillis, info.WaterfallName);
        // The flag tells listeners which format loaded: false for an interstitial, true for a
        // rewarded ad.
        onAdLoadedEvent.Raise(false);
    }));
    _sdk.push_back(inter.OnAdLoadFailed.Connect([this](const std::string&, const engine::AdErrorInfo& e) {
        AdNetworkErrorInfo err = Convert(e);
        OnAdLoadReport.Raise("interstitial", false, err.LatencyMillis, err.WaterfallName);
        engine::Log::Warning("OnInterstitialFailedEvent");
        // The component may be destroyed during the delay, so the posted task holds a Ref and
        // checks it when it runs instead of capturing this.
        engine::Ref<AppLovinComp> self(this);
        engine::PlatformLoop::Post(RELOAD_DELAY, [self] {
            if (AppLovinComp* c = self.get()) c->LoadInterstitial();
        });
    }));
    _sdk.push_back(inter.OnAdHidden.Connect([this](const std::string&, const engine::AdInfo&) {
        // The next load is requested before the listeners hear of the dismissal, so it is already
        // under way when they react.
        LoadInterstitial();
        onInterDismissedEvent.Raise();
    }));
    _sdk.push_back(inter.OnAdDisplayFailed.Connect(
        [this](const std::string&, const engine::AdErrorInfo& e, const engine::AdInfo& a) {
            LoadInterstitial();
            onErrorEvent.Raise(Convert(a), Convert(e), EAdType::INTER);
            engine::Log::Warning("InterstitialFailedToDisplayEvent");
        }));
    // Captures nothing because OnAdRevenueReport is static and shared by all instances.
    _sdk.push_back(inter.OnAdRevenuePaid.Connect(
        [](const std::string&, const engine::AdInfo& a) { OnAdRevenueReport.Raise(Convert(a)); }));
    LoadInterstitial();
}

// The identifier is taken from Settings on the first load only. Reloads reuse it, so settings
// passed to Init after that do not change the ad unit, and the warning about an empty one is
// logged once.
void AppLovinComp::LoadInterstitial() {
    if (_firstInterLoad) {
        _firstInterLoad = false;
        if (Settings.InterstitialID.empty()) engine::Log::Warning("[Quorvel] Interstitial ID in Settings is Empty!");
        else InterstitialID = Settings.InterstitialID;
    }
    engine::AdNetwork::LoadInterstitial(InterstitialID);
}

void AppLovinComp::SetupRewardeds() {
    auto& rewarded = engine::AdNetwork::Rewarded();
    _sdk.push_back(rewarded.OnAdLoaded.Connect([this](const std::string&, const engine::AdInfo& a) {
        AdNetworkAdInfo info = Convert(a);
        OnAdLoadReport.Raise("rewarded", true, info.LatencyMillis, info.WaterfallName);
        onAdLoadedEvent.Raise(true);
        // ShowedInfo is filled at load and refreshed on display; while it holds a value, the
        // outcome of the ad has not been reported yet.
        ShowedInfo = info;
    }));
    _sdk.push_back(rewarded.OnAdLoadFailed.Connect([this](const std::string&, const engine::AdErrorInfo& e) {
        AdNetworkErrorInfo err = Convert(e);
        OnAdLoadReport.Raise("rewarded", false, err.LatencyMillis, err.WaterfallName);
        engine::Ref<AppLovinComp> self(this);
        engine::PlatformLoop::Post(RELOAD_DELAY, [self] {
            if (AppLovinComp* c = self.get()) c->LoadRewarded();
        });
    }));
    _sdk.push_back(rewarded.OnAdDisplayed.Connect(
        [this](const std::string&, const engine::AdInfo& a) { ShowedInfo = Convert(a); }));
    _sdk.push_back(rewarded.OnAdReceivedReward.Connect(
        [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) {
            // Emptying ShowedInfo before raising marks the outcome as reported. For a watched ad
            // this raises true, and the hidden callback that follows finds nothing left to report.
            const bool finished = ShowedInfo.has_value();
            ShowedInfo.reset();
            onFinishAdsEvent.Raise(finished);
        }));
    _sdk.push_back(rewarded.OnAdHidden.Connect([this](const std::string&, const engine::AdInfo&) {
        // Still filled here means that the ad closed without a reward, so the listeners get false.
        // Without this check a rewarded ad would report true and then false.
        if (ShowedInfo) {
            ShowedInfo.reset();
            onFinishAdsEvent.Raise(false);
        }
        LoadRewarded();
    }));
    _sdk.push_back(rewarded.OnAdDisplayFailed.Connect(
        [this](const std::string&, const engine::AdErrorInfo& e, const engine::AdInfo& a) {
            onErrorEvent.Raise(Convert(a), Convert(e), EAdType::REWARDED);
            // Cleared so that a hidden callback after the failure does not add an unfinished
            // result to the error already raised.
            ShowedInfo.reset();
            LoadRewarded();
        }));
    _sdk.push_back(rewarded.OnAdRevenuePaid.Connect(
        [](const std::string&, const engine::AdInfo& a) { OnAdRevenueReport.Raise(Convert(a)); }));
    LoadRewarded();
}

void AppLovinComp::LoadRewarded() {
    if (_firstRewardedLoad) {
        _firstRewardedLoad = false;
        if (Settings.RewardedID.empty()) engine::Log::Warning("[Quorvel] Rewarded ID in Settings is Empty!");
        else RewardedID = Settings.RewardedID;
    }
    engine::AdNetwork::LoadRewardedAd(RewardedID);
}

// The flags are tested first, so the network is not asked before the SDK is up or about a format
// that is turned off.
bool AppLovinComp::IsInterstitialReady() const {
    return bInitialized && Settings.bUseInters && engine::AdNetwork::IsInterstitialReady(InterstitialID);
}

bool AppLovinComp::IsRewardedReady() const {
    return bInitialized && Settings.bUseRewardeds && engine::AdNetwork::IsRewardedAdReady(RewardedID);
}

// Does not check readiness; callers ask IsInterstitialReady first. The result arrives later
// through onInterDismissedEvent or onErrorEvent.
void AppLovinComp::ShowInterstitial(const std::string& placement) {
    engine::AdNetwork::ShowInterstitial(InterstitialID, placement);
}

void AppLovinComp::ShowRewarded(const std::string& placement) { engine::AdNetwork::ShowRewardedAd(RewardedID, placement); }

// The connected handlers capture a raw this, so their subscriptions must not outlive the
// component. Posted reloads are not in this list and rely on their own Ref.
void AppLovinComp::OnDestroy() { _sdk.clear(); }
