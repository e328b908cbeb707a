/*
 * Turns event-bus requests into AdsManager calls: the banner on or off, a single interstitial, or
 * a repeating one. The single one stores its calling point, shows the ad-break panel when an ad is
 * available, and ends in OnInterAdIsOver, which raises the events that move the level on. The
 * repeating one is a coroutine whose running flag blocks a second start.
 */
#include "game/ads/AdsInvoker.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "game/ads/AdsManager.h"
#include "game/core/EnumNames.h"
#include "game/core/EventBus.h"
#include "game/core/LevelPrefs.h"

// Copied once, so the loop keeps the cooldown AdsManager had at this moment; it is 0 when there is
// no manager.
void AdsInvoker::Start() { _interAdsIntervalInSeconds = AdsManager::GetCooldownBetweenInters(); }

void AdsInvoker::OnEnable() {
    EventBus::OnBannerShowed.Subscribe<&AdsInvoker::ShowBanner>(this);
    EventBus::OnBannerHided.Subscribe<&AdsInvoker::HideBanner>(this);
    EventBus::OnInterstitialAdShowed.Subscribe<&AdsInvoker::ShowInterstitial>(this);
    EventBus::OnInterAdDisplayLoopedEnabled.Subscribe<&AdsInvoker::StartLoopDisplayInterAd>(this);
    EventBus::OnInterAdDisplayLoopedDisabled.Subscribe<&AdsInvoker::StopLoopDisplayInterAd>(this);
}

void AdsInvoker::OnDisable() {
    EventBus::OnBannerShowed.Unsubscribe<&AdsInvoker::ShowBanner>(this);
    EventBus::OnBannerHided.Unsubscribe<&AdsInvoker::HideBanner>(this);
    EventBus::OnInterstitialAdShowed.Unsubscribe<&AdsInvoker::ShowInterstitial>(this);
    EventBus::OnInterAdDisplayLoopedEnabled.Unsubscribe<&AdsInvoker::StartLoopDisplayInterAd>(this);
    EventBus::OnInterAdDisplayLoopedDisabled.Unsubscribe<&AdsInvoker::StopLoopDisplayInterAd>(this);
    // Routines end with the object; the loop flags follow them.
    _isLoopedDisplayInterAdEnabled = false;
    _isCanLoopedDisplayInterAd = false;
}

void AdsInvoker::ShowBanner() { AdsManager::ToggleBanner(true, BannerPosition::BottomCenter); }
void AdsInvoker::HideBanner() { AdsManager::ToggleBanner(false, BannerPosition::BottomCenter); }

void AdsInvoker::ShowInterstitial(AdsInvokerCallingPoint callingPoint) {
    _callingPoint = callingPoint;
    StartCoroutine(InterstitialSequence());
}

engine::Routine AdsInvoker::InterstitialSequence() {
    co_await engine::NextFrame();
    // This covers the cooldown as well as the load, so the panel is not raised when no ad could
    // follow it.
    if (!AdsManager::HasLoadedAd(EAdType::INTER)) {
        OnInterAdIsOver(false);
        co_return;
    }
    EventBus::ActivateAdsBreakPanel.Raise();
    co_await engine::Wait(AD_BREAK_SECONDS);
    // The ad may end after this component is destroyed, so the callback holds a Ref and checks it
    // instead of capturing `this`.
    engine::Ref<AdsInvoker> self(this);
    const auto result = AdsManager::ShowInter(
        gameObject(),
        [self](bool success) {
            if (AdsInvoker* s = self.get()) s->OnInterAdIsOver(success);
        },
        std::string(EnumName(_callingPoint)));
    // The ad can become unavailable during the wait. A refused ShowInter has not kept the
    // callback, so the end is reported here instead.
    if (result != EResultCode::OK) OnInterAdIsOver(false);
}

// The result is ignored: the level goes on after a failed ad just as after a shown one.
// AlbumOrLobby raises nothing.
void AdsInvoker::OnInterAdIsOver(bool) {
    switch (_callingPoint) {
        case AdsInvokerCallingPoint::After_Removal_Stencil: EventBus::OnNextStageLoaded.Raise(); break;
        case AdsInvokerCallingPoint::Before_Cleaning:
            EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::DirtDownSwipe, true);
            EventBus::OnVisitorBubbleEmotionCalled.Raise(VisitorViewCircleEmotion::Uhhh);
            break;
        default: break;
    }
}

void AdsInvoker::StartLoopDisplayInterAd(AdsInvokerCallingPoint) {
    if (_isLoopedDisplayInterAdEnabled) return;
    // No loop on level 0 (also the default when nothing is stored) or 1; it can start from level
    // 2.
    if (engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, 0) <= 1) return;
    _isLoopedDisplayInterAdEnabled = true;
    _loopRoutine = StartCoroutine(LoopDisplayInterAd());
}

void AdsInvoker::StopLoopDisplayInterAd() {
    if (!_isLoopedDisplayInterAdEnabled) return;
    _isCanLoopedDisplayInterAd = false;
    // The cleared flag is read only at the end of a pass, after the ad and the interval; stopping
    // the coroutine ends it at its current wait.
    StopCoroutine(_loopRoutine);
    _loopRoutine = {};
    _isLoopedDisplayInterAdEnabled = false;
}

engine::Routine AdsInvoker::LoopDisplayInterAd() {
    _isCanLoopedDisplayInterAd = true;
    co_await engine::Wait(5);
    // The first ad comes no sooner than 5 + 3 = 8 seconds after the start. With an interval of 30,
    // later ones are at least 30 + 3 = 33 seconds apart.
    do {
        while (!AdsManager::HasLoadedAd(EAdType::INTER)) co_await engine::Wait(1);
        EventBus::ActivateAdsBreakPanel.Raise();
        co_await engine::Wait(AD_BREAK_SECONDS);
        // The result is not used: a refused ad is simply tried again on the next pass.
        AdsManager::ShowInter(gameObject(), nullptr, std::string(EnumName(AdsInvokerCallingPoint::AlbumOrLobby)));
        co_await engine::Wait(_interAdsIntervalInSeconds);
    } while (_isCanLoopedDisplayInterAd);
    _isLoopedDisplayInterAdEnabled = false;
}
