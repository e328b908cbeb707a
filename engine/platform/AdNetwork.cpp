/*
 * Simulates an advertising SDK: loads, shows and closings are timed tasks on PlatformLoop that end
 * in signals to the listeners. A full-screen unit goes from Idle through Loading and Ready to
 * Showing and back to Idle, with at most one on screen; a banner or medium rectangle loads again
 * at an interval until it is destroyed. The AdNetwork calls, the tasks and AdOverlay share one
 * AdState. Initialisation must have finished before loads start or views are created. Tasks carry
 * unit names and copies instead of pointers, because a unit may be gone by the time they run.
 */
#include "engine/platform/PlatformCallLog.h"
#include "engine/platform/AdNetwork.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AdOverlay.h"
#include "engine/platform/Connectivity.h"
#include "engine/platform/PlatformLoop.h"

namespace engine {

namespace {

using TaskId = PlatformLoop::TaskId;

struct FullscreenUnit {
    // ShowMediationDebugger uses the number of a phase as an index into its list of names, so both
    // must keep the same order.
    enum class Phase { Idle, Loading, Ready, Showing };
    Phase phase = Phase::Idle;
    AdInfo info;
};

// Once created, a view alternates between two tasks: loadTask while an ad is being fetched,
// refreshTask while waiting for the next fetch. Zero means that none is pending, which is what
// DestroyView tests.
struct ViewUnit {
    AdNetwork::ViewState state;
    AdInfo info;
    // Whether the loaded ad has had its revenue event. A new fill lowers it; hiding and showing
    // the same ad again leaves it up, so the event is not repeated.
    bool impressed = false;
    TaskId loadTask = 0;
    TaskId refreshTask = 0;
    std::string placement;
};

// Holds copies, so that the ad can be closed and reported from here; the unit's entry is needed
// only to set its phase back.
struct OnScreen {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    AdInfo info;
    double shownAt = 0;
    double duration = 0;
    // Stays 0 when no timer ends the ad; it then remains until AdOverlay::Close.
    TaskId endTask = 0;
};

struct AdState {
    AdSimulatorConfig config;
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    bool verbose = false;
    bool consent = false;
    bool doNotSell = false;
    std::vector<std::string> keywords;
    int debuggerShown = 0;
    // Counts over all units and formats, so two fills never share a creative identifier.
    int creatives = 0;
    std::map<std::string, FullscreenUnit> inters, rewardeds;
    std::map<std::string, ViewUnit> views;
    // One slot for both full-screen formats: a rewarded ad on screen blocks an interstitial and
    // the other way round.
    std::optional<OnScreen> showing;
    Signal<const AdNetwork::SdkConfiguration&> onInit;
    AdNetwork::FullscreenEvents interEvents, rewardedEvents;
    AdNetwork::ViewEvents bannerEvents, mrecEvents;
};

AdState& S() {
    return PlatformLoop::ServiceState<AdState>([] {
        // Listeners go before the objects they belong to are torn down.
        PlatformLoop::AddReset([] {
            auto& st = S();
            st.onInit.Clear();
            st.interEvents.Clear();
            st.rewardedEvents.Clear();
            st.bannerEvents.Clear();
            st.mrecEvents.Clear();
        });
    });
}

// Arguments are formatted only in verbose mode, but the caller still evaluates them.
template <class... A>
void Trace(fmt::format_string<A...> f, A&&... args) {
    if (S().verbose) Log::Info("Ad network: {}", fmt::format(f, std::forward<A>(args)...));
}

TaskId Later(double seconds, std::function<void()> fn) { return PlatformLoop::Post(seconds, std::move(fn)); }

// Anything but Rewarded lands in the interstitial map, so pass only the two full-screen formats.
// ViewEventsOf falls back to the banner in the same way.
std::map<std::string, FullscreenUnit>& Units(AdFormat f) { return f == AdFormat::Rewarded ? S().rewardeds : S().inters; }
AdNetwork::FullscreenEvents& Events(AdFormat f) { return f == AdFormat::Rewarded ? S().rewardedEvents : S().interEvents; }
AdNetwork::ViewEvents& ViewEventsOf(AdFormat f) { return f == AdFormat::MRec ? S().mrecEvents : S().bannerEvents; }

const char* Kind(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::MRec: return "medium rectangle";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded ad";
    }
    return "ad";
}

std::string Message(int code) {
    switch (code) {
        case AdErrorCode::NoFill: return "No fill";
        case AdErrorCode::NoNetwork: return "No network connection";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "Another full-screen ad is already showing";
        case AdErrorCode::FullscreenAdNotReady: return "The ad is not ready to be shown";
        case AdErrorCode::DontKeepActivitiesEnabled: return "\"Don't keep activities\" is enabled";
        case AdErrorCode::AdDisplayFailed: return "The ad failed to display";
        default: return "Simulated failure " + AdErrorCode::Name(code);
    }
}

AdErrorInfo Error(int code, int64_t latencyMillis = 0) {
    AdErrorInfo e;
    e.code = code;
    e.message = Message(code);
    e.latencyMillis = latencyMillis;
    e.waterfallName = "Default Waterfall";
    e.waterfallTestName = "Control";
    if (code == AdErrorCode::NoFill || code == AdErrorCode::AdLoadFailed)
        e.adLoadFailureInfo = "SimulatedNetwork: " + e.message;
    return e;
}

AdInfo BareInfo(AdFormat f, const std::string& unit) {
    AdInfo info;
    info.adUnitIdentifier = unit;
    info.adFormat = AdFormatLabel(f);
    return info;
}

// Describes a fresh fill, drawing a network at random when several are configured. It advances the
// creative counter, so call it once per fill. The placement stays unset for the caller to fill in.
// A latency of 1.25 seconds is reported as 1250 milliseconds.
AdInfo MakeInfo(AdFormat f, const std::string& unit, double latency) {
    auto& s = S();
    const auto& fs = s.config.format(f);
    AdInfo info = BareInfo(f, unit);
    const auto& nets = s.config.networks;
    if (nets.empty()) info.networkName = "SimulatedNetwork";
    else if (nets.size() == 1) info.networkName = nets.front();
    else info.networkName = nets[static_cast<size_t>(Random::RangeExclusive(0, static_cast<int>(nets.size())))];
    info.networkPlacement = info.networkName + "-" + unit;
    info.creativeIdentifier = "creative-" + std::to_string(++s.creatives);
    info.revenue = fs.revenue;
    info.revenuePrecision = fs.revenuePrecision;
    info.waterfallName = "Default Waterfall";
    info.waterfallTestName = "Control";
    info.latencyMillis = static_cast<int64_t>(std::llround(latency * 1000));
    return info;
}

// The error code of a load that is due now, or 0 when it fills.
int LoadOutcome(AdFormat f) {
    auto& s = S();
    auto& fs = s.config.format(f);
    // Forced failures come before the connection and the fill rate. A count of 2 fails two loads
    // and runs down to 0; a negative count does not run down, so loads fail until the
    // configuration changes.
    if (fs.failNextLoads != 0) {
        if (fs.failNextLoads > 0) --fs.failNextLoads;
        return fs.loadErrorCode;
    }
    if (!s.config.online) return AdErrorCode::NoNetwork;
    if (fs.fillRate >= 1) return 0;
    // Rates of 0 or less and of 1 or more are settled without a draw; a rate of 0.3 lets about
    // three loads in ten fill.
    if (fs.fillRate <= 0 || !Random::Chance(static_cast<float>(fs.fillRate))) return fs.loadErrorCode;
    return 0;
}

// --- full-screen ---

void FinishLoad(AdFormat f, const std::string& unit, double latency) {
    auto& units = Units(f);
    auto it = units.find(unit);
    // The task knows the unit by name only, so it looks it up again and goes on only if a load is
    // still pending.
    if (it == units.end() || it->second.phase != FullscreenUnit::Phase::Loading) return;
    int code = LoadOutcome(f);
    if (code != 0) {
        // Set before the listeners run, so that one of them can ask for another load right away;
        // in Loading that request would be ignored.
        it->second.phase = FullscreenUnit::Phase::Idle;
        AdErrorInfo e = Error(code, static_cast<int64_t>(std::llround(latency * 1000)));
        Trace("{} {} failed to load ({})", Kind(f), unit, AdErrorCode::Name(code));
        Events(f).OnAdLoadFailed.Emit(unit, e);
        return;
    }
    it->second.phase = FullscreenUnit::Phase::Ready;
    it->second.info = MakeInfo(f, unit, latency);
    // Listeners get a copy, because one that shows the ad at once makes ShowFullscreen rewrite the
    // stored info.
    AdInfo info = it->second.info;
    Trace("{} {} loaded from {}", Kind(f), unit, info.networkName);
    Events(f).OnAdLoaded.Emit(unit, info);
}

void LoadFullscreen(AdFormat f, const std::string& unit) {
    auto& s = S();
    if (!s.initialized) {
        Log::Warning("Ad network: {} {} requested before the SDK is initialised", Kind(f), unit);
        // The failure is posted, not emitted here, so the caller gets it after this call has
        // returned, as with a real load. No unit is created.
        Later(0, [f, unit] {
            AdErrorInfo e = Error(AdErrorCode::Unspecified);
            e.message = "The SDK is not initialised";
            Events(f).OnAdLoadFailed.Emit(unit, e);
        });
        return;
    }
    // The first request for a name creates its unit, in Idle.
    auto& u = Units(f)[unit];
    // Showing counts as busy too, so the next ad can be requested only once the current one has
    // ended.
    if (u.phase != FullscreenUnit::Phase::Idle) {
        Trace("{} {} is already loading, loaded or showing; load ignored", Kind(f), unit);
        return;
    }
    u.phase = FullscreenUnit::Phase::Loading;
    // Read once and handed on, so the latency reported is the one waited for even if the
    // configuration changes meanwhile.
    double latency = s.config.format(f).loadLatencySeconds;
    Later(latency, [f, unit, latency] { FinishLoad(f, unit, latency); });
}

bool IsReady(AdFormat f, const std::string& unit) {
    auto& units = Units(f);
    auto it = units.find(unit);
    return it != units.end() && it->second.phase == FullscreenUnit::Phase::Ready;
}

// Ends the ad on screen, called by its timer or by AdOverlay::Close. The slot is emptied and the
// unit set to Idle before any event goes out, so a listener to OnAdHidden can load or show the
// next ad.
void EndShowing(bool giveReward) {
    auto& s = S();
    if (!s.showing) return;
    OnScreen sh = *s.showing;
    s.showing.reset();
    // After a close by hand the timer would still be pending and could end a later ad.
    if (sh.endTask) PlatformLoop::Cancel(sh.endTask);
    auto& units = Units(sh.format);
    if (auto it = units.find(sh.unit); it != units.end()) it->second.phase = FullscreenUnit::Phase::Idle;
    // Taken now, so a change of configuration before the task runs does not alter what was earned.
    AdReward reward{s.config.rewardLabel, s.config.rewardAmount};
    Trace("{} {} closed{}", Kind(sh.format), sh.unit, giveReward ? " with its reward" : "");
    PlatformCallLog::Record("ads", "closed", {{"kind", Kind(sh.format)}, {"unit", sh.unit}, {"placement", sh.info.placement},
                                              {"result", giveReward ? "watched" : "closed"}});
    // The reward comes before OnAdHidden, so a listener waiting for the close already knows
    // whether it was earned. An interstitial never gives one, even when giveReward is true.
    Later(0, [sh, giveReward, reward] {
        if (giveReward && sh.format == AdFormat::Rewarded) Events(sh.format).OnAdReceivedReward.Emit(sh.unit, reward, sh.info);
        Events(sh.format).OnAdHidden.Emit(sh.unit, sh.info);
    });
}

void ShowFullscreen(AdFormat f, const std::string& unit, const std::string& placement) {
    auto& s = S();
    auto& units = Units(f);
    auto it = units.find(unit);
    bool ready = it != units.end() && it->second.phase == FullscreenUnit::Phase::Ready;
    // Without a ready ad the info still names the unit and its format, so a failure event says
    // what was asked for.
    AdInfo info = ready ? it->second.info : BareInfo(f, unit);
    info.placement = placement;
    // Logs, records and posts one failure. The task captures by value, since this function's
    // locals are gone when it runs.
    auto fail = [&](int code) {
        AdErrorInfo e = Error(code);
        Trace("{} {} failed to display ({})", Kind(f), unit, AdErrorCode::Name(code));
        PlatformCallLog::Record("ads", "show", {{"kind", Kind(f)}, {"unit", unit}, {"placement", placement},
                                                {"result", std::string("failed: ") + AdErrorCode::Name(code)}});
        Later(0, [f, unit, e, info] { Events(f).OnAdDisplayFailed.Emit(unit, e, info); });
    };
    // Tested before readiness, so an unready unit asked for during another ad also gets this code.
    if (s.showing) return fail(AdErrorCode::FullscreenAdAlreadyShowing);  // the ready ad stays ready
    if (!ready) return fail(AdErrorCode::FullscreenAdNotReady);
    auto& fs = s.config.format(f);
    // Counts like failNextLoads: a positive number runs down, a negative one keeps failing.
    if (fs.failNextDisplays != 0) {
        if (fs.failNextDisplays > 0) --fs.failNextDisplays;
        it->second.phase = FullscreenUnit::Phase::Idle;  // a failed ad is used up
        return fail(fs.displayErrorCode);
    }
    it->second.phase = FullscreenUnit::Phase::Showing;
    // Stores the info again because it now carries the placement.
    it->second.info = info;
    OnScreen sh;
    sh.format = f;
    sh.unit = unit;
    sh.info = info;
    sh.shownAt = PlatformLoop::Now();
    sh.duration = fs.displaySeconds;
    Trace("{} {} shows at \"{}\"", Kind(f), unit, placement);
    PlatformCallLog::Record("ads", "show", {{"kind", Kind(f)}, {"unit", unit}, {"placement", placement}, {"result", "shown"}});
    // Listeners hear that the ad is displayed before they hear of its revenue.
    Later(0, [f, unit, info] {
        Events(f).OnAdDisplayed.Emit(unit, info);
        Events(f).OnAdRevenuePaid.Emit(unit, info);
    });
    const auto& c = s.config;
    // Closing early applies even with autoClose off, but only if it falls within the display time.
    // For an ad of 30 seconds, 5 closes it after 5 without a reward, while 40 leaves the choice to
    // autoClose.
    if (f == AdFormat::Rewarded && c.rewardedOutcome == AdSimulatorConfig::RewardedOutcome::CloseEarly &&
        c.closeEarlyAfterSeconds < sh.duration)
        sh.endTask = Later(c.closeEarlyAfterSeconds, [] { EndShowing(false); });
    else if (c.autoClose)
        sh.endTask = Later(sh.duration, [] { EndShowing(true); });
    // Stored last, once endTask is known, because EndShowing cancels the timer through this copy.
    s.showing = sh;
}

// --- views ---

void StartViewLoad(const std::string& unit);

// Reports revenue for a loaded and visible view and does nothing otherwise. Callers see to it that
// the ad has not been counted yet; this function does not test the flag.
void Impression(const std::string& unit) {
    auto& views = S().views;
    auto it = views.find(unit);
    if (it == views.end() || !it->second.state.loaded || !it->second.state.visible) return;
    it->second.impressed = true;
    // Copied because a listener may destroy the view, and its entry with it.
    AdInfo info = it->second.info;
    ViewEventsOf(it->second.state.format).OnAdRevenuePaid.Emit(unit, info);
}

void FinishViewLoad(const std::string& unit, double latency) {
    auto& s = S();
    auto it = s.views.find(unit);
    if (it == s.views.end()) return;
    ViewUnit& v = it->second;
    v.loadTask = 0;
    AdFormat f = v.state.format;
    // Booked before the outcome is known, so a failed load is tried again after the same interval,
    // and before any listener runs, so a listener that destroys the view cancels this task too.
    v.refreshTask = Later(s.config.viewRefreshSeconds, [unit] { StartViewLoad(unit); });
    int code = LoadOutcome(f);
    if (code != 0) {
        // A failed refresh keeps the ad that was showing.
        Trace("{} {} failed to load ({})", Kind(f), unit, AdErrorCode::Name(code));
        ViewEventsOf(f).OnAdLoadFailed.Emit(unit, Error(code, static_cast<int64_t>(std::llround(latency * 1000))));
        return;
    }
    v.state.loaded = true;
    v.info = MakeInfo(f, unit, latency);
    v.info.placement = v.placement;
    v.state.networkName = v.info.networkName;
    // The new ad earns an impression of its own.
    v.impressed = false;
    AdInfo info = v.info;
    // Read before the listeners run, as one may destroy the view and leave v dangling. One that
    // shows a hidden view gets its impression from ShowView, so the old value also prevents a
    // second one here.
    bool visible = v.state.visible;
    ViewEventsOf(f).OnAdLoaded.Emit(unit, info);
    if (visible) Impression(unit);
}

void StartViewLoad(const std::string& unit) {
    auto& s = S();
    auto it = s.views.find(unit);
    if (it == s.views.end()) return;
    // The refresh interval starts when a load ends: with a latency of 1 second and a refresh of
    // 30, loads finish 31 seconds apart. Hidden views take part as well.
    double latency = s.config.format(it->second.state.format).loadLatencySeconds;
    it->second.refreshTask = 0;
    it->second.loadTask = Later(latency, [unit, latency] { FinishViewLoad(unit, latency); });
}

void CreateView(AdFormat f, const std::string& unit, AdViewPosition pos) {
    auto& s = S();
    if (!s.initialized) {
        Log::Warning("Ad network: {} {} created before the SDK is initialised; ignored", Kind(f), unit);
        return;
    }
    auto [it, fresh] = s.views.try_emplace(unit);
    // Creating an existing unit again only moves it; its format, ad and timers stay.
    it->second.state.position = pos;
    if (!fresh) return;
    it->second.state.adUnitId = unit;
    it->second.state.format = f;
    StartViewLoad(unit);
}

// The pointer holds until the unit is destroyed, since adding other entries to a std::map does not
// move this one.
ViewUnit* FindView(const std::string& unit) {
    auto& views = S().views;
    auto it = views.find(unit);
    if (it == views.end()) {
        Log::Warning("Ad network: no banner or medium rectangle {} was created", unit);
        return nullptr;
    }
    return &it->second;
}

void ShowView(const std::string& unit) {
    ViewUnit* v = FindView(unit);
    if (!v || v->state.visible) return;
    v->state.visible = true;
    // A view with no ad yet gets its impression from FinishViewLoad when one arrives.
    if (v->state.loaded && !v->impressed) {
        // Raised at once, so hiding and showing again before the task runs posts no second
        // impression. The task lowers it, and Impression raises it again only if the view is still
        // visible; an ad hidden in between can thus count at a later show.
        v->impressed = true;
        Later(0, [unit] {
            auto& views = S().views;
            if (auto it = views.find(unit); it != views.end()) it->second.impressed = false;
            Impression(unit);
        });
    }
}

void HideView(const std::string& unit) {
    // Only the flag changes: loading and refreshing go on while the view is hidden.
    if (ViewUnit* v = FindView(unit)) v->state.visible = false;
}

void DestroyView(const std::string& unit) {
    auto& views = S().views;
    auto it = views.find(unit);
    if (it == views.end()) return;
    // Pending tasks find their view by name, so one left behind would act on a new view created
    // under the same name.
    if (it->second.loadTask) PlatformLoop::Cancel(it->second.loadTask);
    if (it->second.refreshTask) PlatformLoop::Cancel(it->second.refreshTask);
    views.erase(it);
}

// An unknown word leaves the current mode as it is.
void ApplyConnectivity(const std::string& mode) {
    if (mode == "auto") Connectivity::SetMode(ConnectivityMode::Auto);
    else if (mode == "real") Connectivity::SetMode(ConnectivityMode::Real);
    else if (mode == "online") Connectivity::SetMode(ConnectivityMode::Online);
    else if (mode == "offline") Connectivity::SetMode(ConnectivityMode::Offline);
}

}  // namespace

// The reset in S() relies on this to drop listeners, so a signal added to the struct needs a line
// here.
void AdNetwork::FullscreenEvents::Clear() {
    OnAdLoaded.Clear();
    OnAdLoadFailed.Clear();
    OnAdDisplayed.Clear();
    OnAdDisplayFailed.Clear();
    OnAdClicked.Clear();
    OnAdHidden.Clear();
    OnAdRevenuePaid.Clear();
    OnAdReceivedReward.Clear();
}

void AdNetwork::ViewEvents::Clear() {
    OnAdLoaded.Clear();
    OnAdLoadFailed.Clear();
    OnAdClicked.Clear();
    OnAdRevenuePaid.Clear();
}

void AdNetwork::SetSdkKey(std::string key) { S().sdkKey = std::move(key); }

bool AdNetwork::InitializeSdk() {
    auto& s = S();
    // A key set in code goes before the one in the configuration.
    const std::string& key = s.sdkKey.empty() ? s.config.sdkKey : s.sdkKey;
    if (key.empty()) {
        Log::Warning("Ad network: start refused, no SDK key is set");
        return false;
    }
    // A call during a pending start succeeds without a second event.
    if (s.initializing) return true;
    s.initializing = true;
    // Calling again after the start has finished repeats the event, without the latency.
    Later(s.initialized ? 0 : s.config.initLatencySeconds, [] {
        auto& st = S();
        st.initializing = false;
        st.initialized = true;
        // Consent and country are read when the task runs, so a consent given while the start is
        // pending is included.
        SdkConfiguration c{true, st.config.countryCode, st.consent};
        Trace("initialised");
        st.onInit.Emit(c);
    });
    return true;
}

bool AdNetwork::IsInitialized() { return S().initialized; }
Signal<const AdNetwork::SdkConfiguration&>& AdNetwork::OnSdkInitialized() { return S().onInit; }
void AdNetwork::SetVerboseLogging(bool verbose) { S().verbose = verbose; }
bool AdNetwork::verboseLogging() { return S().verbose; }
void AdNetwork::SetHasUserConsent(bool consent) { S().consent = consent; }
bool AdNetwork::hasUserConsent() { return S().consent; }
void AdNetwork::SetDoNotSell(bool doNotSell) { S().doNotSell = doNotSell; }
bool AdNetwork::doNotSell() { return S().doNotSell; }
void AdNetwork::SetTargetingKeywords(std::vector<std::string> keywords) { S().keywords = std::move(keywords); }
const std::vector<std::string>& AdNetwork::targetingKeywords() { return S().keywords; }

void AdNetwork::ShowMediationDebugger() {
    auto& s = S();
    ++s.debuggerShown;
    static constexpr const char* phases[] = {"idle", "loading", "ready", "showing"};
    Log::Info("Ad network debugger: initialised {}, consent {}, {} keyword(s)", s.initialized, s.consent, s.keywords.size());
    for (auto* units : {&s.inters, &s.rewardeds})
        for (auto& [id, u] : *units)
            Log::Info("Ad network debugger: {} {} {}", units == &s.inters ? "interstitial" : "rewarded", id,
                      phases[static_cast<int>(u.phase)]);
    for (auto& [id, v] : s.views)
        Log::Info("Ad network debugger: {} {} {}{}", Kind(v.state.format), id, v.state.loaded ? "loaded" : "not loaded",
                  v.state.visible ? ", visible" : "");
}

int AdNetwork::mediationDebuggerShown() { return S().debuggerShown; }

void AdNetwork::LoadInterstitial(const std::string& adUnitId) { LoadFullscreen(AdFormat::Interstitial, adUnitId); }
bool AdNetwork::IsInterstitialReady(const std::string& adUnitId) { return IsReady(AdFormat::Interstitial, adUnitId); }
void AdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&) {
    ShowFullscreen(AdFormat::Interstitial, adUnitId, placement);
}
void AdNetwork::LoadRewardedAd(const std::string& adUnitId) { LoadFullscreen(AdFormat::Rewarded, adUnitId); }
bool AdNetwork::IsRewardedAdReady(const std::string& adUnitId) { return IsReady(AdFormat::Rewarded, adUnitId); }
void AdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
    ShowFullscreen(AdFormat::Rewarded, adUnitId, placement);
}
AdNetwork::FullscreenEvents& AdNetwork::Interstitial() { return S().interEvents; }
AdNetwork::FullscreenEvents& AdNetwork::Rewarded() { return S().rewardedEvents; }

void AdNetwork::CreateBanner(const std::string& id, AdViewPosition pos) { CreateView(AdFormat::Banner, id, pos); }
void AdNetwork::SetBannerBackgroundColor(const std::string& id, Color color) {
    if (ViewUnit* v = FindView(id)) v->state.background = color;
}
void AdNetwork::SetBannerPlacement(const std::string& id, const std::string& placement) {
    // Both are needed: info serves the ad already loaded, and placement is copied into the info of
    // later fills, which replace it whole.
    if (ViewUnit* v = FindView(id)) v->placement = v->info.placement = placement;
}
void AdNetwork::ShowBanner(const std::string& id) {
    // Recorded before the unit is looked up, so a call for an unknown unit is logged too.
    PlatformCallLog::Record("ads", "show", {{"kind", "banner"}, {"unit", id}});
    ShowView(id);
}
void AdNetwork::HideBanner(const std::string& id) {
    PlatformCallLog::Record("ads", "hide", {{"kind", "banner"}, {"unit", id}});
    HideView(id);
}
void AdNetwork::UpdateBannerPosition(const std::string& id, AdViewPosition pos) {
    if (ViewUnit* v = FindView(id)) v->state.position = pos;
}
void AdNetwork::DestroyBanner(const std::string& id) { DestroyView(id); }
void AdNetwork::CreateMRec(const std::string& id, AdViewPosition pos) { CreateView(AdFormat::MRec, id, pos); }
void AdNetwork::ShowMRec(const std::string& id) { ShowView(id); }
void AdNetwork::HideMRec(const std::string& id) { HideView(id); }
// Banners and medium rectangles share one map, so the banner call finds either; an id can
// therefore belong to only one of them.
void AdNetwork::UpdateMRecPosition(const std::string& id, AdViewPosition pos) { UpdateBannerPosition(id, pos); }
void AdNetwork::DestroyMRec(const std::string& id) { DestroyView(id); }
AdNetwork::ViewEvents& AdNetwork::Banner() { return S().bannerEvents; }
AdNetwork::ViewEvents& AdNetwork::MRec() { return S().mrecEvents; }

std::optional<AdNetwork::ViewState> AdNetwork::View(const std::string& adUnitId) {
    auto& views = S().views;
    auto it = views.find(adUnitId);
    if (it == views.end()) return std::nullopt;
    return it->second.state;
}

// Copies, in order of unit id, as the map is sorted by it.
std::vector<AdNetwork::ViewState> AdNetwork::Views() {
    std::vector<ViewState> out;
    for (auto& [id, v] : S().views) out.push_back(v.state);
    return out;
}

bool AdNetwork::ClickView(const std::string& adUnitId) {
    auto& views = S().views;
    auto it = views.find(adUnitId);
    if (it == views.end() || !it->second.state.visible || !it->second.state.loaded) return false;
    AdFormat f = it->second.state.format;
    AdInfo info = it->second.info;
    // The task has its own copy of the info, so the click is delivered even if the view is
    // destroyed before it runs.
    Later(0, [f, adUnitId, info] { ViewEventsOf(f).OnAdClicked.Emit(adUnitId, info); });
    return true;
}

// Replaces the whole configuration, including any failure counts left. Units keep their phase, and
// a load already under way is decided by the new settings when it finishes.
void AdNetwork::Configure(const AdSimulatorConfig& config) {
    S().config = config;
    ApplyConnectivity(config.connectivity);
}

bool AdNetwork::ConfigureFromFile(const std::filesystem::path& path) {
    auto c = AdSimulatorConfig::LoadFile(path);
    // A file that cannot be loaded leaves the current configuration in place.
    if (!c) return false;
    Configure(*c);
    return true;
}

AdSimulatorConfig& AdNetwork::config() { return S().config; }

// --- the overlay ---

bool AdOverlay::IsShowing() { return S().showing.has_value(); }

std::optional<AdOverlay::State> AdOverlay::Current() {
    auto& s = S();
    if (!s.showing) return std::nullopt;
    const OnScreen& sh = *s.showing;
    State st;
    st.format = sh.format;
    st.adUnitId = sh.unit;
    st.placement = sh.info.placement;
    st.networkName = sh.info.networkName;
    st.duration = sh.duration;
    double elapsed = PlatformLoop::Now() - sh.shownAt;
    // An ad of 30 seconds shown 12 seconds ago has 18 left; one that stays open past its time
    // reports 0.
    st.secondsLeft = std::max(0.0, sh.duration - elapsed);
    // The small margin absorbs rounding in the clock difference, so an ad closed right at its full
    // duration counts as watched.
    st.rewardEarned = sh.format == AdFormat::Rewarded && elapsed + 1e-9 >= sh.duration;
    return st;
}

bool AdOverlay::Close() {
    auto st = Current();
    if (!st) return false;
    // Closing a rewarded ad of 30 seconds after 12 gives no reward, after 30 it does.
    EndShowing(st->rewardEarned);
    return true;
}

// A click leaves the ad on screen and its timer running.
bool AdOverlay::Click() {
    auto& s = S();
    if (!s.showing) return false;
    OnScreen sh = *s.showing;
    Later(0, [sh] { Events(sh.format).OnAdClicked.Emit(sh.unit, sh.info); });
    return true;
}

}  // namespace engine
