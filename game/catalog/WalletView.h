#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Shows the money balance as a decimal number.
class WalletView : public engine::Component {
public:
    WalletView() = default;
    WalletView(const WalletView& o) : engine::Component(o), _amountMoneyText(o._amountMoneyText) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The payload is not used: the balance is read again.
    void SetMoney(int value);

    // Scene setting.
    engine::Ref<engine::ui::Text> _amountMoneyText;

private:
    int _token = 0;
};
