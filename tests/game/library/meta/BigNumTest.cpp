/*
 * Checks a number of unlimited size that carries an id, and the store that keeps one such number
 * per id. The first two tests use the number alone: scaling by a coefficient, text and JSON. The
 * last test drives the store with a handler that notes each change as current/delta. Its steps
 * build on each other, so moving one changes the totals that the later checks expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "game/library/foundation/ExtensionMethods.h"
#include "game/library/meta/BigNumStore.h"

using namespace ZelkoTools;

// ApplyCoef works in whole percent: the coefficient times 100 is rounded half to even, the amount
// is multiplied by that, and the division by 100 drops the fraction. So 0.004 becomes 0 percent
// and any amount turns into 0.
TEST(BigNum, ApplyCoefRoundsTheCoefficientToEvenAndCutsTowardsZero) {
    struct Case {
        const char* amount;
        double coef;
        const char* expected;
    };
    for (Case c : std::vector<Case>{
             {"7", 1.5, "10"},    // 7 × 150 / 100 = 10.5 -> 10
             {"-7", 0.5, "-3"},   // -3.5 -> -3, towards zero
             {"7", 1.0, "7"},
             {"100", 0.125, "12"},  // 12.5% -> 12 (half to even)
             {"100", 0.375, "38"},  // 37.5% -> 38
             {"100", 0.004, "0"},
             {"123456789012345678901234567890", 2.0, "246913578024691357802469135780"},
             {"123456789012345678901234567890", 0.01, "1234567890123456789012345678"},
         }) {
        BigNum n("gold", mpz_class(c.amount));
        n.ApplyCoef(c.coef);
        EXPECT_EQ(n.AmountText(), c.expected) << c.amount << " x " << c.coef;
    }
}

TEST(BigNum, TextCopyAndJson) {
    BigNum def;
    EXPECT_EQ(def.ToString(), "BigNum [ None , 0 ]");
    EXPECT_EQ(BigNum::CopyOf(nullptr).ToString(), "BigNum [ None , 0 ]");
    BigNum big("gems", mpz_class("-98765432109876543210"));
    EXPECT_EQ(big.ToString(), "BigNum [ gems , -98765432109876543210 ]");
    // The short display text is made from the decimal digits of the amount.
    BigNum huge("gold", mpz_class(1234567) * mpz_class("1000000000"));  // 16 digits
    // The amount is about 1.2 × 10^15, which is shown as 1.2 with the suffix AA.
    EXPECT_EQ(ExtensionMethods::GetBigNumWithPrefix(huge.AmountText(), false), "1.2AA");
    BigNum back = nlohmann::json(big).get<BigNum>();
    EXPECT_EQ(back.amount, big.amount);
    EXPECT_EQ(back.id, "gems");
    EXPECT_EQ(nlohmann::json::parse(R"({"id":"a","amount":42})").get<BigNum>().AmountText(), "42");
    // Text that is not wholly a number must throw, not load as 12 or 0.
    EXPECT_THROW(nlohmann::json::parse(R"({"id":"a","amount":"12x"})").get<BigNum>(), std::exception);
}

TEST(BigNumStore, AddRemoveHasAndTheChangeEvent) {
    engine::testing::Harness h;
    BigNumStore store;
    std::vector<std::string> events;
    store.e_onBigNumChange.Subscribe([&](BigNum cur, BigNum delta) { events.push_back(cur.AmountText() + "/" + delta.AmountText()); });

    EXPECT_FALSE(store.Add(nullptr));
    EXPECT_FALSE(store.Add(BigNum("", 5)));
    EXPECT_FALSE(store.Remove(BigNum("gold", 1)));  // empty store: no message
    EXPECT_FALSE(h.LogContains("no such number"));

    BigNum ten("gold", mpz_class("10000000000000000000000"));
    EXPECT_TRUE(store.Add(ten));
    EXPECT_TRUE(store.Add(ten));
    EXPECT_TRUE(store.Has(BigNum("gold", mpz_class("20000000000000000000000"))));
    EXPECT_FALSE(store.Has(BigNum("gold", mpz_class("20000000000000000000001"))));
    EXPECT_TRUE(store.Remove(BigNum("gold", mpz_class("30000000000000000000000"))));
    EXPECT_EQ(store.Get("gold").AmountText(), "-10000000000000000000000");  // may go below 0
    EXPECT_EQ(events.back(), "-10000000000000000000000/30000000000000000000000");  // the delta keeps its sign

    // Once something is stored, removing an unknown id also logs; the empty store above refused
    // silently.
    EXPECT_FALSE(store.Remove(BigNum("silver", 1)));
    EXPECT_TRUE(h.LogContains("Unable remove BigNum -> there is no such number!"));

    // Asking for an unknown id yields a zero number outside Data, so writing through this
    // reference would not create an entry.
    BigNum& missing = store.Get("silver");
    EXPECT_EQ(missing.id, "silver");
    EXPECT_EQ(missing.amount, 0);
    EXPECT_EQ(store.Data.count("silver"), 0u);  // not stored
    store.Get("gold").amount = 1;  // the stored number itself
    EXPECT_EQ(store.Get("gold").AmountText(), "1");
}
