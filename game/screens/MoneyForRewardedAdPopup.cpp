/*
 * Offers a money gift for watching a rewarded ad and pays it when the ad reports success. A bus
 * event opens the popup through `ShowPopup`, which remembers the call path; `WatchAd` requests the
 * ad, and its callback reaches `OnAdFinished`, which pays, closes and reports. The remembered path
 * ties the later reports to the place the popup was opened from. `Close` plays the exit tweens and
 * deactivates the popup and its background only when these complete.
 */
#include "game/screens/MoneyForRewardedAdPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/catalog/Wallet.h"
#include "game/core/EventBus.h"
#include "game/screens/PopupBackButton.h"
#include "game/screens/PopupTweens.h"

namespace {
// Nests the entry under the path's name, as in path -> { "AdViewed": "+amount" }. Without a sender
// nothing is reported.
void SendGiftData(MoneyForRewardedAdPopupCallPath path, const char* key, const std::string& value) {
    if (AppMetricaEventSender* sender = AppMetricaEventSender::Instance()) {
        ParamMap inner;
        inner.Set(key, value);
        ParamMap data;
        data.Set(std::string(EnumName(path)), inner);
        sender->SendMoneyForRewardedAdDataEvent(data);
    }
}
}  // namespace

void MoneyForRewardedAdPopup::Awake() {
    // A button whose rect is not set stays null, which is why the listeners are added and removed
    // behind a check.
    if (_watchAdButtonRect) _watchAdButton = _watchAdButtonRect->gameObject()->GetComponent<engine::ui::Button>();
    if (_closeButtonRect) _closeButton = _closeButtonRect->gameObject()->GetComponent<engine::ui::Button>();
}

void MoneyForRewardedAdPopup::OnEnable() {
    EventBus::OnMoneyForRewardedAdPopupShowed.Subscribe<&MoneyForRewardedAdPopup::ShowPopup>(this);
    if (_watchAdButton) _watchAdButton->onClick.AddListener<&MoneyForRewardedAdPopup::WatchAd>(this);
    if (_closeButton) _closeButton->onClick.AddListener<&MoneyForRewardedAdPopup::ClosePopup>(this);
}

void MoneyForRewardedAdPopup::OnDisable() {
    EventBus::OnMoneyForRewardedAdPopupShowed.Unsubscribe<&MoneyForRewardedAdPopup::ShowPopup>(this);
    if (_watchAdButton) _watchAdButton->onClick.RemoveListener<&MoneyForRewardedAdPopup::WatchAd>(this);
    if (_closeButton) _closeButton->onClick.RemoveListener<&MoneyForRewardedAdPopup::ClosePopup>(this);
    // Also covers a popup disabled while open, whose back button handler holds a plain `this`.
    PopupBackButton::Closed(this);
}

void MoneyForRewardedAdPopup::ShowPopup(CallPath callPath) {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    _callPath = callPath;
    if (engine::ui::Image* background = _background.get()) {
        engine::Tweens::Kill(background);
        background->gameObject()->SetActive(true);
        PopupTweens::FadeInDimmer(background);
    }
    if (engine::ui::RectTransform* popup = _popup.get()) {
        // Ends a closing tween that may still run; its completion would deactivate the popup just
        // after it was shown again.
        engine::Tweens::Kill(popup);
        popup->SetLocalScale({0, 0, 0});
        popup->gameObject()->SetActive(true);
        PopupTweens::PopIn(popup, 0.25f, 0.1f);
    }
    if (engine::ui::RectTransform* watch = _watchAdButtonRect.get()) {
        engine::Tweens::Kill(watch);
        watch->SetLocalScale({0, 0, 0});
        PopupTweens::PopIn(watch, 0.25f, 0.5f);
        // The pulse waits 0.9 s, past the 0.25 + 0.5 s given to the pop-in, so the two do not work
        // on the scale together. It loops without end until `Tweens::Kill(watch)` in `Close` or in
        // the next `ShowPopup`.
        engine::TransformTweens::PunchScale(watch, {0.1f, 0.1f, 0}, 1.0f, 1, 1.0f)
            .SetEase(engine::Ease::InElastic)
            .SetDelay(0.9f)
            .SetLoops(-1, engine::LoopType::Restart);
    }
    if (engine::ui::RectTransform* close = _closeButtonRect.get()) {
        engine::Tweens::Kill(close);
        close->SetLocalScale({0, 0, 0});
        PopupTweens::PopIn(close, 0.25f, 0.75f);
    }
    _isOpen = true;
    engine::Log::Info("Popup opened: MoneyForRewardedAdPopup (from {})", EnumName(callPath));
    // The back button takes the same way out as the close button.
    PopupBackButton::Opened(this, "MoneyForRewardedAdPopup", [this] { ClosePopup(); });
    SendGiftData(callPath, "Popup_Open", "open_from_" + std::string(EnumName(callPath)));
}

void MoneyForRewardedAdPopup::ClosePopup() {
    Close();
}

void MoneyForRewardedAdPopup::Close() {
    PopupBackButton::Closed(this);
    _isOpen = false;
    if (engine::ui::RectTransform* watch = _watchAdButtonRect.get()) {
        // The endless pulse has to stop first, or it would go on changing the scale that `PopOut`
        // shrinks.
        engine::Tweens::Kill(watch);
        PopupTweens::PopOut(watch);
    }
    if (engine::ui::RectTransform* close = _closeButtonRect.get()) {
        engine::Tweens::Kill(close);
        PopupTweens::PopOut(close);
    }
    if (engine::ui::RectTransform* popup = _popup.get()) {
        engine::Tweens::Kill(popup);
        engine::Ref<engine::ui::RectTransform> ref = popup;
        // Deactivation waits for the tween's end, since an inactive popup would vanish without its
        // exit animation. The callback holds a reference and checks it, as the object may be
        // destroyed in the meantime.
        PopupTweens::PopOut(popup).OnComplete([ref] {
            if (engine::ui::RectTransform* p = ref.get()) p->gameObject()->SetActive(false);
        });
    }
    if (engine::ui::Image* background = _background.get()) {
        engine::Tweens::Kill(background);
        engine::Ref<engine::ui::Image> ref = background;
        engine::ui::UiTweens::Fade(background, 0, 0.1f).OnComplete([ref] {
            if (engine::ui::Image* b = ref.get()) b->gameObject()->SetActive(false);
        });
    }
    engine::Log::Info("Popup closed: MoneyForRewardedAdPopup");
}

void MoneyForRewardedAdPopup::WatchAd() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    // The ad can outlast this popup, so the callback goes through a reference and does nothing
    // once the popup is gone.
    engine::Ref<MoneyForRewardedAdPopup> self = this;
    const AdsManager::EResultCode result = AdsManager::ShowRewarded(
        gameObject(),
        [self](bool success) {
            if (MoneyForRewardedAdPopup* p = self.get()) p->OnAdFinished(success);
        },
        PLACEMENT);
    // On this path the popup is left open, so the player can try again or close it after the
    // warning.
    if (result != AdsManager::EResultCode::OK) {
        engine::Log::Warning("Gift ad could not be shown (result {}); the gift popup stays open",
                             static_cast<int>(result));
        EventBus::OnWarningPopupShowed.Raise(WarningPopupType::AdsAreNotLoaded);
    }
}

void MoneyForRewardedAdPopup::OnAdFinished(bool success) {
    if (!success) {
        engine::Log::Info("Gift ad closed before its end: no gift");
        // Sends "+0" under the path the popup was opened from. The popup stays open, as only the
        // success path calls `Close`.
        SendGiftData(_callPath, "AdNotViewed", "+" + std::to_string(0));
        return;
    }
    // Takes down a warning that an earlier failed attempt may have raised.
    EventBus::OnWarningPopupHided.Raise();
    if (Wallet* wallet = Wallet::Instance()) wallet->AddMoney(AMOUNT_GIFT_MONEY_KEY);
    else engine::Log::Warning("Gift of {} money not paid: no wallet", AMOUNT_GIFT_MONEY_KEY);
    Close();
    engine::Log::Info("Gift paid: {} money", AMOUNT_GIFT_MONEY_KEY);
    SendGiftData(_callPath, "AdViewed", "+" + std::to_string(AMOUNT_GIFT_MONEY_KEY));
}
