/*
 * Checks the player's balance: that changes are saved at once, that it stays within its limits,
 * that the text view follows it, and that only one wallet lives. The fixture creates a harness and
 * one Wallet, and the tests mix calls on that object with the static functions, which share one
 * balance.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/catalog/Wallet.h"
#include "game/catalog/WalletView.h"

namespace {

struct WalletFixture : ::testing::Test {
    engine::testing::Harness h;
    Wallet* wallet = nullptr;
    void SetUp() override { wallet = engine::GameObject::Create("Wallet")->AddComponent<Wallet>(); }
};

TEST_F(WalletFixture, AFreshInstallReadsZeroAndEveryChangeIsSavedAtOnce) {
    EXPECT_EQ(Wallet::Money(), 0);
    wallet->AddMoney(150);
    wallet->RemoveMoney(40);
    h.Restart();  // what is on disk, without a save at shutdown being needed
    EXPECT_EQ(engine::PlayerPrefs::GetInt("amount_money"), 110);
}

TEST_F(WalletFixture, TheBalanceStaysWithinZeroAndTheIntRange) {
    const struct {
        int start;
        int add;
        int remove;
        int expected;
    } cases[] = {{100, 0, 100, 0}, {100, 0, 101, 0}, {INT_MAX - 5, 10, 0, INT_MAX}, {10, -30, 0, 0}, {0, 0, INT_MIN, INT_MAX}};
    // Start, add and remove are applied in that order, and a zero skips its call. INT_MAX - 5 plus
    // 10 would overflow and must stop at INT_MAX; 10 plus -30 must stop at 0. Removing INT_MIN is
    // the hardest case, because its negation does not fit in an int.
    for (const auto& c : cases) {
        Wallet::SetMoney(c.start);
        if (c.add) wallet->AddMoney(c.add);
        if (c.remove) wallet->RemoveMoney(c.remove);
        EXPECT_EQ(Wallet::Money(), c.expected) << c.start << " +" << c.add << " -" << c.remove;
    }
}

TEST_F(WalletFixture, TheViewShowsTheBalanceAndFollowsIt) {
    wallet->AddMoney(25);
    auto* go = engine::GameObject::Create("View");
    // Inactive until the text is assigned, so the view can fill it on becoming active.
    go->SetActive(false);
    auto* text = engine::GameObject::Create("Amount", go)->AddComponent<engine::ui::Text>();
    auto* view = go->AddComponent<WalletView>();
    view->_amountMoneyText = text;
    go->SetActive(true);
    EXPECT_EQ(text->text(), "25");
    wallet->RemoveMoney(25);
    EXPECT_EQ(text->text(), "0");
    go->SetActive(false);
    int raised = 0;
    int token = Wallet::OnMoneyValueChanged.Subscribe([&](int) { ++raised; });
    // Unsubscribed before the change, so the counter must stay at 0.
    Wallet::OnMoneyValueChanged.Unsubscribe(token);
    Wallet::SetMoney(7);  // no view enabled: stored, nothing shown
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(text->text(), "0");
    EXPECT_EQ(Wallet::Money(), 7);
}

TEST_F(WalletFixture, ASecondWalletDestroysItselfAndTheFirstKeepsServing) {
    int added = 0;
    wallet->OnMoneyAdded.Subscribe([&] { ++added; });
    auto* second = engine::GameObject::Create("Wallet2");
    second->AddComponent<Wallet>();
    // Gives the second wallet a step in which to disappear before Find looks for it.
    h.Step();
    EXPECT_EQ(engine::GameObject::Find("Wallet2"), nullptr);
    EXPECT_EQ(Wallet::Instance(), wallet);
    Wallet::Instance()->AddMoney(3);
    EXPECT_EQ(added, 1);
}

}  // namespace
