#include "game/catalog/TattooPack.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/catalog/Wallet.h"
#include "game/core/EventBus.h"

std::string TattooPack::KEY() const { return gameObject()->name() + "_Pack"; }

bool TattooPack::bought() const { return engine::PlayerPrefs::HasKey(KEY()); }

void TattooPack::Awake() {
    if (_unlockType == UnlockType::standart_free) return;
    if (bought()) {
        // Bought in an earlier run: open at once, without confetti.
        if (engine::GameObject* panel = _buyingPanel.get()) panel->SetActive(false);
        return;
    }
    if (_priceText) _priceText->SetText(std::to_string(_price));
}

void TattooPack::OnEnable() {
    if (_unlockType != UnlockType::specific_currency || bought() || !_buyingButton || _listening) return;
    _buyingButton->onClick.AddListener<&TattooPack::BuyPack>(this);
    _listening = true;
}

void TattooPack::OnDisable() {
    if (!_listening) return;
    if (_buyingButton) _buyingButton->onClick.RemoveListener<&TattooPack::BuyPack>(this);
    _listening = false;
}

void TattooPack::BuyPack() {
    // The buy button goes at the first tap; a tap that still arrives must not charge twice.
    if (_unlocking || !locked()) return;
    const int balance = Wallet::Money();
    if (balance >= _price) {
        StartCoroutine(UnlockRoutine());
        return;
    }
    engine::Log::Info("Pack {} costs {} and the balance is {}: not bought", gameObject()->name(), _price, balance);
    EventBus::OnMoneyForRewardedAdPopupShowed.Raise(MoneyForRewardedAdPopupCallPath::Pack);
}

void TattooPack::UnlockWithParticle(bool withConfetti) {
    if (withConfetti) {
        if (!_unlocking && locked()) StartCoroutine(UnlockRoutine());
        return;
    }
    if (engine::GameObject* panel = _buyingPanel.get()) panel->SetActive(false);
}

engine::Routine TattooPack::UnlockRoutine() {
    Wallet* wallet = Wallet::Instance();
    if (!wallet) {
        engine::Log::Warning("Pack {}: there is no wallet to pay from; the pack stays locked", gameObject()->name());
        co_return;
    }
    _unlocking = true;
    if (engine::GameObject* panel = _buyingPanel.get(); panel && panel->childCount() > 0) panel->child(0)->SetActive(false);
    if (_buyingButton) _buyingButton->gameObject()->SetActive(false);
    if (_confettiFx) _confettiFx->Play();
    // The pack's key and the new balance reach the disk in one save, so a kill can lose neither
    // the money without the pack nor the pack without the money.
    engine::PlayerPrefs::SetInt(KEY(), 1);
    wallet->RemoveMoney(_price);
    engine::Log::Info("Pack {} bought for {}; balance {}", gameObject()->name(), _price, Wallet::Money());
    co_await engine::Wait(1.25);
    if (engine::GameObject* panel = _buyingPanel.get()) panel->SetActive(false);
    if (AppMetricaEventSender* sender = AppMetricaEventSender::Instance())
        sender->SendItemSelectEvent(ParamMap{{"tattoo_pack", ParamMap{{"price", _price}, {"unlock_type", _unlockType}}}});
}
