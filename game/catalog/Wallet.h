#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/library/foundation/Signal.h"

// The money balance: the one place where it is read and changed. The balance lives only in the
// preference store under MONEY_KEY; every change is saved at once. It stays within 0 and the int
// range: a deposit past the top stops at the top, a withdrawal past 0 stops at 0.
class Wallet : public engine::Component {
public:
    static constexpr const char* MONEY_KEY = "amount_money";

    Wallet() = default;
    Wallet(const Wallet& o) : engine::Component(o) {}

    static Wallet* Instance() { return s_instance.get(); }

    static int Money();
    static void SetMoney(int value);
    void AddMoney(int value);
    void RemoveMoney(int value);

    // Raised with the new balance whenever it is written.
    static inline ZelkoTools::Signal<int> OnMoneyValueChanged;
    // Raised after every AddMoney and RemoveMoney.
    ZelkoTools::Signal<> OnMoneyAdded;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Wallet> s_instance;
};
