/*
 * Declares the popup and the references that must be filled before it wakes. `BuildGift` in
 * ScreensInstall.cpp adds it to an inactive root, sets the dimmer, the frame and the two button
 * rects, and then switches the root on.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/MoneyForRewardedAdPopupCallPath.h"

// The gift offered to a player short of money: watch a rewarded ad and get 50 money.
class MoneyForRewardedAdPopup : public engine::Component {
public:
    using CallPath = MoneyForRewardedAdPopupCallPath;
    // The amount itself, not a lookup key: `BuildGift` prints it on the coin as "+50", so the
    // picture follows a change made here.
    static constexpr int AMOUNT_GIFT_MONEY_KEY = 50;
    static constexpr const char* PLACEMENT = "gift_money_for_rewarded_ad";

    MoneyForRewardedAdPopup() = default;
    MoneyForRewardedAdPopup(const MoneyForRewardedAdPopup&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowPopup(CallPath callPath);
    void ClosePopup();
    void WatchAd();
    // The rewarded ad's completion.
    void OnAdFinished(bool success);

    bool isOpen() const { return _isOpen; }

    // Scene settings.
    engine::Ref<engine::ui::Image> _background;
    // `BuildGift` scales both button rects to zero, so they stay invisible until scaled up.
    engine::Ref<engine::ui::RectTransform> _popup, _watchAdButtonRect, _closeButtonRect;

private:
    void Close();
    engine::Ref<engine::ui::Button> _watchAdButton, _closeButton;
    CallPath _callPath = CallPath::Pack;
    bool _isOpen = false;
};
