/*
 * Reads and writes the balance in the preference store and tells listeners about it. Deposits and
 * withdrawals both go through SetMoney, which stores and saves before it raises the signal, so a
 * listener that calls Money() sees the new balance.
 */
#include "game/catalog/Wallet.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
int Clamp(int64_t v) {
    if (v < 0) return 0;
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}
}  // namespace

void Wallet::Awake() {
    // A second wallet removes its whole object; the first one stays registered.
    if (Wallet* first = s_instance.get(); first && first != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void Wallet::OnDestroy() {
    // A duplicate being destroyed must not clear the first wallet's registration.
    if (s_instance.get() == this) s_instance.reset();
}

int Wallet::Money() { return engine::PlayerPrefs::GetInt(MONEY_KEY, 0); }

void Wallet::SetMoney(int value) {
    if (value < 0) {
        engine::Log::Warning("Wallet: a balance of {} is below zero; stored 0", value);
        value = 0;
    }
    engine::PlayerPrefs::SetInt(MONEY_KEY, value);
    engine::PlayerPrefs::Save();
    if (OnMoneyValueChanged.HasSubscribers()) OnMoneyValueChanged.Raise(value);
}

void Wallet::AddMoney(int value) {
    // Widened before adding, as an int sum could overflow before Clamp sees it.
    SetMoney(Clamp(static_cast<int64_t>(Money()) + value));
    if (OnMoneyAdded.HasSubscribers()) OnMoneyAdded.Raise();
}

void Wallet::RemoveMoney(int value) {
    SetMoney(Clamp(static_cast<int64_t>(Money()) - value));
    if (OnMoneyAdded.HasSubscribers()) OnMoneyAdded.Raise();
}
