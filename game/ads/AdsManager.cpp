/*
 * Runs the game's ads through one persistent instance, which sets itself up, possibly behind a
 * terms panel, and then forwards show requests to the AppLovinComp beside it. A request that
 * passes its checks stores the owner, the callback and an ad record. The component's events later
 * reach the handlers here, which answer the owner, publish records and clear what was stored.
 * There is one slot for each of these, so a single full-screen ad is tracked at a time. The static
 * calls look the instance up and fall back to a harmless result when there is none.
 */
#include "game/ads/AdsManager.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/Connectivity.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"

namespace {
constexpr const char* kUserAcceptTerms = "UserAcceptTerms";
float Now() { return engine::Time::time(); }
}  // namespace

void AdsManager::Awake() {
    // The later manager gives way: it destroys its own game object and returns before it registers
    // itself or starts any setup.
    if (AdsManager* other = s_instance.get(); other && other != this) {
        engine::Log::Warning("[Quorvel] Two AdsManagers at the same time!");
        engine::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    AppLovin = GetComponent<AppLovinComp>();
    // With the flag off, nothing is set up until Initialize is called from elsewhere, and Ready
    // stays false until then.
    if (bInitializeOnStart) Initialize();
}

void AdsManager::OnDestroy() {
    // The handlers captured a bare `this`, so they must be removed before the manager goes. Each
    // index matches the slot that ContinueInitialize filled for the same event.
    if (AppLovinComp* a = AppLovin.get()) {
        a->onFinishAdsEvent.Unsubscribe(_tokens[0]);
        a->onInterDismissedEvent.Unsubscribe(_tokens[1]);
        a->onErrorEvent.Unsubscribe(_tokens[2]);
        a->onAdLoadedEvent.Unsubscribe(_tokens[3]);
        a->onBannerLoadedEvent.Unsubscribe(_tokens[4]);
        a->onBannerRevenueEvent.Unsubscribe(_tokens[5]);
    }
    // The check keeps a duplicate's destruction from unregistering the surviving manager.
    if (s_instance.get() == this) s_instance.reset();
}

// `bReady` alone is not enough, as it is also set when there is no ad component; the component
// must exist and report itself initialised.
bool AdsManager::Ready() {
    AdsManager* m = Instance();
    if (!m || !m->bReady) return false;
    AppLovinComp* a = m->AppLovin.get();
    return a && a->bInitialized;
}

void AdsManager::Initialize() {
    // While the terms panel is open `_initializing` stays set, so a second call cannot open
    // another panel.
    if (_initializing || bReady) return;
    _initializing = true;
    // The device may say whether the terms must be accepted first; otherwise the scene's setting holds.
    const bool gate = engine::DeviceInfo::facts().termsGate.value_or(bUseTermsAndATT);
    if (gate) RunTermsGate();
    else ContinueInitialize();
}

// Either goes straight on to ContinueInitialize or leaves a panel open; in the second case setup
// rests until AcceptTerms is called.
void AdsManager::RunTermsGate() {
    if (engine::PlayerPrefs::GetInt(kUserAcceptTerms, 0) == 1) {
        ContinueInitialize();
        return;
    }
    engine::GameObject* canvas = TermsCanvas.get();
    if (!canvas) {
        // With no canvas assigned, the first active one hosts the panel.
        auto canvases = engine::ui::Canvas::ActiveCanvases();
        if (!canvases.empty()) canvas = canvases.front()->gameObject();
    }
    engine::GameObject* tmpl = canvas ? engine::Assets::GetTemplate(TermsPanelTemplate) : nullptr;
    if (!canvas || !tmpl) {
        engine::Log::Warning("Pelorin: Unable to find proper canvas for Terms panel!");
        // Nobody could accept: start without the consent rather than never.
        ContinueInitialize();
        return;
    }
    _termsPanel = engine::GameObject::Instantiate(tmpl, canvas->transform());
}

void AdsManager::AcceptTerms() {
    // Once setup is done a late acceptance is ignored, so ContinueInitialize does not run and
    // subscribe a second time.
    if (bReady) return;
    engine::PlayerPrefs::SetInt(kUserAcceptTerms, 1);
    // Written out at once, so the next start finds the acceptance and skips the panel.
    engine::PlayerPrefs::Save();
    if (engine::GameObject* panel = _termsPanel.get()) engine::Object::Destroy(panel);
    _termsPanel.reset();
    // Consent is handed over before ContinueInitialize, which calls the component's Init.
    if (AppLovinComp* a = AppLovin.get()) a->SetHasUserConsent(true);
    ContinueInitialize();
}

void AdsManager::ContinueInitialize() {
    if (CustomSettings.CooldownBetweenInterstitials) CooldownBetweenInterstitials = *CustomSettings.CooldownBetweenInterstitials;
    // Backdated by a full cooldown, after any override above, so the first interstitial need not
    // wait. With a cooldown of 30, at time 0 the difference is 0 - (-30) = 30, which is not yet
    // above 30; any later time passes.
    LastInterShown = -static_cast<float>(CooldownBetweenInterstitials);
    engine::Connectivity::SetAddress(CustomSettings.ConnectivityCheckAddress);
    engine::Connectivity::SetTimeout(3.0);
    if (AppLovinComp* a = AppLovin.get()) {
        a->Init(CustomSettings);
        _tokens[0] = a->onFinishAdsEvent.Subscribe([this](bool f) { OnRewardedFinished(f); });
        _tokens[1] = a->onInterDismissedEvent.Subscribe([this] { OnInterDismissed(); });
        _tokens[2] = a->onErrorEvent.Subscribe(
            [this](const AdNetworkAdInfo& ad, const AdNetworkErrorInfo& e, EAdType t) { OnDisplayError(ad, e, t); });
        _tokens[3] = a->onAdLoadedEvent.Subscribe([this](bool r) { OnAdLoaded(r); });
        _tokens[4] = a->onBannerLoadedEvent.Subscribe(
            [this](bool ok, const AdNetworkAdInfo& ad, const AdNetworkErrorInfo& e) { OnBannerLoaded(ok, ad, e); });
        _tokens[5] = a->onBannerRevenueEvent.Subscribe(
            [this](EAdType t, const AdNetworkAdInfo& ad) { OnBannerRevenue(t, ad); });
    } else {
        engine::Log::Warning("[Quorvel] No AppLovinComp beside the AdsManager; the game runs without ads");
    }
    // Set even without an ad component, so whoever waits for the manager can go on. The event is
    // raised last, when listeners already see the final state.
    bReady = true;
    _initializing = false;
    OnAdsManagerInitialized.Raise();
}

// The comparison is strict: with a cooldown of 30 and an ad at time 100, time 130 is still too
// early.
bool AdsManager::CooldownElapsed() const { return Now() - LastInterShown > static_cast<float>(CooldownBetweenInterstitials); }

float AdsManager::GetCooldownBetweenInters() {
    AdsManager* m = Instance();
    return m ? static_cast<float>(m->CooldownBetweenInterstitials) : 0.0f;
}

void AdsManager::RestartInterstitialCooldown() {
    if (AdsManager* m = Instance()) m->LastInterShown = Now();
}

float AdsManager::CooldownLeft() {
    AdsManager* m = Instance();
    if (!m) return 0;
    // Turns negative once the cooldown is over: with 30 seconds and a last ad at 100, time 140
    // gives 30 - 40 = -10.
    return static_cast<float>(m->CooldownBetweenInterstitials) - (Now() - m->LastInterShown);
}

void AdsManager::AddMediaSource(const std::string& source) {
    AdsManager* m = Instance();
    AppLovinComp* a = m ? m->AppLovin.get() : nullptr;
    if (!a) return;
    std::string stripped;
    // Drops whitespace everywhere, not just at the ends, so "a b " becomes "ab". The cast matters
    // because std::isspace is undefined for negative char values.
    for (char c : source)
        if (!std::isspace(static_cast<unsigned char>(c))) stripped += c;
    a->AddKeyword("media_source", stripped);
    a->PushKeywords();
}

void AdsManager::ToggleBanner(bool bShow, BannerPosition position) {
    AdsManager* m = Instance();
    AppLovinComp* a = m ? m->AppLovin.get() : nullptr;
    if (!a) return;
    if (bShow) a->ShowBanner(position);
    else a->HideBanner();
}

bool AdsManager::HasLoadedAd(EAdType type) {
    AdsManager* m = Instance();
    AppLovinComp* a = m ? m->AppLovin.get() : nullptr;
    switch (type) {
        case EAdType::REWARDED: return a && a->IsRewardedReady();
        // For interstitials this also asks for the cooldown to be over, so it can be false while
        // an ad is loaded. ShowInterForced asks the component directly and is not held back by it.
        case EAdType::INTER: return a && a->IsInterstitialReady() && m->CooldownElapsed();
        case EAdType::BANNER: engine::Log::Warning("[Quorvel] Can't use this for banners!"); return false;
    }
    return false;
}

void AdsManager::Remember(engine::GameObject* owner, Callback callback) {
    AdsInstigatorObj = owner;
    CallbackPending = std::move(callback);
}

void AdsManager::ShowStep(EAdType type, const std::string& placement) {
    // Stored before the component is asked to show, because the handlers for the ad's end and for
    // errors read the placement from it. Callers have already found an ad ready, hence the fixed
    // "available".
    CurrentAdInfo = AdInfo{placement, type, true, "available"};
    OnAdAvailable.Raise(*CurrentAdInfo);
    OnAdStarted.Raise(*CurrentAdInfo);
    AppLovinComp* a = AppLovin.get();
    if (!a) return;
    if (type == EAdType::REWARDED) a->ShowRewarded(placement);
    else a->ShowInterstitial(placement);
}

// Each refusal returns before Remember, so the callback is dropped uncalled and the caller must
// act on any result but OK. The cooldown is tested before the load, so ON_COOLDOWN says nothing
// about whether an ad is ready.
AdsManager::EResultCode AdsManager::ShowInter(engine::GameObject* owner, Callback callback, const std::string& Placement) {
    AdsManager* m = Instance();
    if (!m) return EResultCode::ERROR;
    if (!m->CustomSettings.bUseInters) return EResultCode::NOT_LOADED;
    if (!m->CooldownElapsed()) return EResultCode::ON_COOLDOWN;
    AppLovinComp* a = m->AppLovin.get();
    if (!a || !a->IsInterstitialReady()) return EResultCode::NOT_LOADED;
    m->Remember(owner, std::move(callback));
    m->ShowStep(EAdType::INTER, Placement);
    return EResultCode::OK;
}

AdsManager::EResultCode AdsManager::ShowInter(const std::string& Placement) { return ShowInter(nullptr, nullptr, Placement); }

// Unlike ShowInter, skips both the `bUseInters` setting and the cooldown; a loaded ad is enough.
AdsManager::EResultCode AdsManager::ShowInterForced(engine::GameObject* owner, Callback callback,
                                                   const std::string& Placement) {
    AdsManager* m = Instance();
    if (!m) return EResultCode::ERROR;
    AppLovinComp* a = m->AppLovin.get();
    if (!a || !a->IsInterstitialReady()) return EResultCode::NOT_LOADED;
    m->Remember(owner, std::move(callback));
    m->ShowStep(EAdType::INTER, Placement);
    return EResultCode::OK;
}

AdsManager::EResultCode AdsManager::ShowRewarded(engine::GameObject* owner, Callback callback,
                                                const std::string& Placement) {
    AdsManager* m = Instance();
    if (!m) {
        engine::Log::Warning("[Quorvel] Ads Manager doesn't exist!");
        return EResultCode::ERROR;
    }
    AppLovinComp* a = m->AppLovin.get();
    if (m->CustomSettings.bUseRewardeds && a && a->IsRewardedReady()) {
        m->Remember(owner, std::move(callback));
        m->ShowStep(EAdType::REWARDED, Placement);
        return EResultCode::OK;
    }
    // Looks into whether a missing connection is the reason. The caller gets NOT_LOADED without
    // the answer, which goes to the log and the stored state.
    m->StartConnectivityCheck();
    return EResultCode::NOT_LOADED;
}

AdsManager::EResultCode AdsManager::ShowRewardedWithSubstitution(engine::GameObject* owner, Callback callback,
                                                                const std::string& Placement) {
    if (HasLoadedAd(EAdType::REWARDED)) return ShowRewarded(owner, std::move(callback), Placement);
    // The substitute ignores the interstitial cooldown. The suffix tells it apart in the records:
    // placement "shop" becomes "shop_i".
    return ShowInterForced(owner, std::move(callback), Placement + "_i");
}

AdsManager::EResultCode AdsManager::ShowInterWithSubstitution(engine::GameObject* owner, Callback callback,
                                                             const std::string& Placement) {
    // The callback is copied, not moved, since the rewarded fallback may still need it. ERROR
    // means there is no manager, so a fallback could not work either.
    const EResultCode r = ShowInter(owner, callback, Placement);
    if (r == EResultCode::OK || r == EResultCode::ERROR) return r;
    return ShowRewarded(owner, std::move(callback), Placement + "_r");
}

void AdsManager::StartConnectivityCheck() {
    engine::Connectivity::Check(engine::OwnedCallback<bool>(
        [this](bool online) {
            if (!online) engine::Log::Warning("[Quorvel] Some problem with connection.");
            if (CurrentAdInfo) {
                CurrentAdInfo->Availability = "not_available";
                CurrentAdInfo->HasInternet = online;
                OnAdAvailable.Raise(*CurrentAdInfo);
            }
            // Kept for records built later, such as the banner's and those for events with no
            // current ad.
            bHasInternet = online;
        },
        this));
}

void AdsManager::CallOwnerBack(bool result) {
    // Owner and callback are taken out of their slots before the call, so if the callback requests
    // another ad, the new pair is not wiped afterwards.
    Callback cb = std::move(CallbackPending);
    CallbackPending = nullptr;
    // The owner decides whether the callback runs: one given with a null owner, or whose owner has
    // been destroyed, is dropped.
    const bool ownerAlive = AdsInstigatorObj.get() != nullptr;
    AdsInstigatorObj.reset();
    if (ownerAlive && cb) cb(result);
}

void AdsManager::OnRewardedFinished(bool finished) {
    if (AdsInstigatorObj.get()) {
        CallOwnerBack(finished);
    } else {
        engine::Log::Warning("[Quorvel] Ads Instigator was destroyed or nulled");
        CallbackPending = nullptr;
    }
    // A copy, with placeholder values in case the event arrives when no ad is being tracked.
    AdInfo record = CurrentAdInfo.value_or(AdInfo{"unknown", EAdType::REWARDED, bHasInternet, ""});
    record.Availability = finished ? "watched" : "canceled";
    OnAdShown.Raise(record);
    // A rewarded ad also restarts the interstitial cooldown, so an interstitial does not follow
    // right behind it. A cooldown below 1 leaves the time stamp alone.
    if (CooldownBetweenInterstitials >= 1) RestartInterstitialCooldown();
    CurrentAdInfo.reset();
}

void AdsManager::OnInterDismissed() {
    CallOwnerBack(true);
    // The cooldown counts from the moment the ad is closed, not from when it opened, so a long ad
    // does not use it up.
    RestartInterstitialCooldown();
    AdInfo record = CurrentAdInfo.value_or(AdInfo{"unknown", EAdType::INTER, bHasInternet, "available"});
    OnAdShown.Raise(record);
    CurrentAdInfo.reset();
}

// Publishes the error first, with the record as it stood. Two error codes then end the ad at once;
// for others, a ready ad of the same type is shown again under the same placement. Owner and
// callback stay stored during such a retry, so its outcome reaches them through the usual
// handlers.
void AdsManager::OnDisplayError(const AdNetworkAdInfo& ad, const AdNetworkErrorInfo& error, EAdType type) {
    OnAdDisplayError.Raise(ad, error, CurrentAdInfo.value_or(AdInfo{"unknown", type, bHasInternet, ""}));
    if (error.Code == AdNetworkErrorInfo::DontKeepActivitiesEnabled ||
        error.Code == AdNetworkErrorInfo::FullscreenAdAlreadyShowing) {
        // No retry: the owner still hears that its ad is over, with a failed result.
        CallOwnerBack(false);
        CurrentAdInfo.reset();
        return;
    }
    AppLovinComp* a = AppLovin.get();
    if (type == EAdType::REWARDED) {
        // A retry needs the record for its placement and a pending callback to receive the reward
        // result; otherwise the owner is told of the failure now.
        if (a && a->IsRewardedReady() && CurrentAdInfo && CallbackPending) {
            CurrentAdInfo->Availability = "waited";
            OnAdAvailable.Raise(*CurrentAdInfo);
            a->ShowRewarded(CurrentAdInfo->Placement);
        } else {
            CallOwnerBack(false);
            CurrentAdInfo.reset();
        }
    } else {
        if (a && a->IsInterstitialReady() && CurrentAdInfo) {
            CurrentAdInfo->Availability = "waited";
            OnAdAvailable.Raise(*CurrentAdInfo);
            a->ShowInterstitial(CurrentAdInfo->Placement);
        } else {
            OnInterDismissed();
        }
    }
}

void AdsManager::OnAdLoaded(bool isRewarded) {
    // Interstitial loads are not announced; callers find out through HasLoadedAd.
    if (isRewarded) OnNewRewardedLoaded.Raise();
}

void AdsManager::OnBannerLoaded(bool loaded, const AdNetworkAdInfo&, const AdNetworkErrorInfo&) {
    // Banners use a record of their own and leave `CurrentAdInfo` alone, so a banner loading
    // during a full-screen ad does not disturb that ad's record.
    AdInfo record{"banner", EAdType::BANNER, bHasInternet, loaded ? "available" : "not_available"};
    OnAdAvailable.Raise(record);
    if (loaded && CustomSettings.bUseBanners) OnAdStarted.Raise(record);
}

// A banner has no closing event here, so each revenue event is what publishes it as shown.
void AdsManager::OnBannerRevenue(EAdType, const AdNetworkAdInfo&) {
    OnAdShown.Raise(AdInfo{"banner", EAdType::BANNER, bHasInternet, "available"});
}
