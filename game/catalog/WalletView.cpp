/*
 * Writes the balance into a text widget on waking and again at each change signal while enabled.
 */
#include "game/catalog/WalletView.h"

#include <string>

#include "game/catalog/Wallet.h"

void WalletView::Awake() { SetMoney(Wallet::Money()); }

void WalletView::OnEnable() {
    // Holding a Ref instead of `this` makes a late call harmless.
    engine::Ref<WalletView> self(this);
    _token = Wallet::OnMoneyValueChanged.Subscribe([self](int v) {
        if (WalletView* view = self.get()) view->SetMoney(v);
    });
}

void WalletView::OnDisable() {
    if (_token) Wallet::OnMoneyValueChanged.Unsubscribe(_token);
    _token = 0;
}

void WalletView::SetMoney(int) {
    if (engine::ui::Text* text = _amountMoneyText.get()) text->SetText(std::to_string(Wallet::Money()));
}
