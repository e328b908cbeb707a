#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/platform/AdSimulatorConfig.h"
#include "engine/platform/AdTypes.h"
#include "engine/platform/Signal.h"

namespace engine {

// The offline ad network: a simulator that behaves like a mediation SDK. It starts with an SDK
// key, keeps targeting keywords and consent, loads full-screen ads (interstitial, rewarded) with
// a latency and a fill rate, shows them for a while as an overlay the window draws (AdOverlay),
// and runs banners and medium rectangles that reload periodically. Every answer arrives through
// the callbacks below, on the main thread, from the frame hook; nothing answers inside the call
// that caused it. AdSimulatorConfig decides fill, latency, failures, revenue and outcomes.
class AdNetwork {
public:
    struct SdkConfiguration {
        bool initialized = false;
        std::string countryCode;
        bool hasUserConsent = false;
    };

    // Callbacks of interstitial and rewarded ads (ad unit id first).
    struct FullscreenEvents {
        Signal<const std::string&, const AdInfo&> OnAdLoaded;
        Signal<const std::string&, const AdErrorInfo&> OnAdLoadFailed;
        Signal<const std::string&, const AdInfo&> OnAdDisplayed;
        Signal<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailed;
        Signal<const std::string&, const AdInfo&> OnAdClicked;
        Signal<const std::string&, const AdInfo&> OnAdHidden;
        Signal<const std::string&, const AdInfo&> OnAdRevenuePaid;
        Signal<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedReward;  // rewarded only
        void Clear();
    };
    // Callbacks of banners and medium rectangles.
    struct ViewEvents {
        Signal<const std::string&, const AdInfo&> OnAdLoaded;
        Signal<const std::string&, const AdErrorInfo&> OnAdLoadFailed;
        Signal<const std::string&, const AdInfo&> OnAdClicked;
        Signal<const std::string&, const AdInfo&> OnAdRevenuePaid;
        void Clear();
    };
    // What the window needs to draw a banner or medium rectangle.
    struct ViewState {
        std::string adUnitId;
        AdFormat format = AdFormat::Banner;
        AdViewPosition position = AdViewPosition::BottomCenter;
        Color background{0, 0, 0, 0};
        bool visible = false;
        bool loaded = false;
        std::string networkName;
    };

    // --- start-up ---
    static void SetSdkKey(std::string key);
    // Starts with the key set, else the settings' sdkKey; without either it refuses with one log
    // line and answers false. OnSdkInitialized follows after the settings' latency.
    static bool InitializeSdk();
    static bool IsInitialized();
    static Signal<const SdkConfiguration&>& OnSdkInitialized();
    static void SetVerboseLogging(bool verbose);
    static bool verboseLogging();
    static void SetHasUserConsent(bool consent);
    static bool hasUserConsent();
    static void SetDoNotSell(bool doNotSell);
    static bool doNotSell();
    // Replaces the list ("keyword:value" entries, in order); an empty list clears it.
    static void SetTargetingKeywords(std::vector<std::string> keywords);
    static const std::vector<std::string>& targetingKeywords();
    static void ShowMediationDebugger();  // desktop: logs the state of every ad unit
    static int mediationDebuggerShown();

    // --- full-screen ads ---
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                 const std::string& customData = {});
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                               const std::string& customData = {});
    static FullscreenEvents& Interstitial();
    static FullscreenEvents& Rewarded();

    // --- banners and medium rectangles (created once the SDK is initialised) ---
    static void CreateBanner(const std::string& adUnitId, AdViewPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void SetBannerPlacement(const std::string& adUnitId, const std::string& placement);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position);
    static void DestroyBanner(const std::string& adUnitId);
    static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position);
    static void DestroyMRec(const std::string& adUnitId);
    static ViewEvents& Banner();
    static ViewEvents& MRec();
    static std::optional<ViewState> View(const std::string& adUnitId);
    static std::vector<ViewState> Views();
    // A click on a view (the window's input): OnAdClicked when it is visible and loaded.
    static bool ClickView(const std::string& adUnitId);

    // --- settings ---
    static void Configure(const AdSimulatorConfig& config);
    // Reads and applies a settings file; false (one log line) keeps the current settings.
    static bool ConfigureFromFile(const std::filesystem::path& path);
    // Live settings: tests may change a field between calls.
    static AdSimulatorConfig& config();
};

}  // namespace engine
