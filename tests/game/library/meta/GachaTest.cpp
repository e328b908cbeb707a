/*
 * Checks weighted random rewards, from a single box up to a chest made of several boxes. A box
 * turns its weights into running totals, a roll picks an entry, and the entry's range gives the
 * amount. GACHA sits on top: it takes a loaded config in Init and opens boxes and multi boxes by
 * id. Random results are checked by collecting many draws in a set and comparing it with the full
 * range.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/library/meta/GACHA.h"
#include "game/library/meta/JsonConfig.h"

using namespace ZelkoTools;

// Weights 1, 3 and 6 are stored as running totals 1, 4 and 10. Roll 0 is below 1, rolls 1 to 3 are
// below 4 and rolls 4 to 9 are below 10, so each entry gets as many rolls as its weight. A roll
// equal to the total picks nothing.
TEST(GachaBox, CumulativeWeightsPickTheFirstEntryAboveTheRoll) {
    BoxData data{"b", {{Item("C", "one", 1), 1}, {Item("C", "three", 1), 3}, {Item("C", "six", 1), 6}}};
    GachaBox box(data);
    EXPECT_EQ(box.totalWeight, 10);
    EXPECT_EQ(box.rewards[0].weight, 1);
    EXPECT_EQ(box.rewards[1].weight, 4);
    EXPECT_EQ(box.rewards[2].weight, 10);
    const char* expected[] = {"one", "three", "three", "three", "six", "six", "six", "six", "six", "six"};
    for (int r = 0; r < 10; ++r) EXPECT_EQ(box.PickByRoll(r)->item.id, expected[r]) << r;
    EXPECT_EQ(box.PickByRoll(10), nullptr);
}

TEST(GachaBox, RewardAmountsSpanTheirRangeInclusive) {
    engine::testing::Harness h;
    GachaBox box(BoxData{"b", {{Item("C", "gold", 2, 5), 1}}});
    std::set<int> seen;
    for (const Item& i : box.GetRewards(200)) {
        // A drawn item holds a settled amount, so its range is cleared.
        EXPECT_EQ(i.max, 0);
        seen.insert(i.amount);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));

    GachaBox fixed(BoxData{"f", {{Item("C", "gold", 3, 0), 1}}});  // no range: the amount itself
    EXPECT_EQ(fixed.GetReward()->amount, 3);

    GachaBox empty(BoxData{"e", {}});
    EXPECT_FALSE(empty.GetReward());
    EXPECT_TRUE(h.LogContains("Rewards are null!"));
    EXPECT_TRUE(empty.GetRewards(3).empty());

    // With a total weight of 0 no roll can pick an entry, yet the box still hands out a reward and
    // logs the failed pick.
    GachaBox weightless(BoxData{"w", {{Item("C", "a", 1), 0}, {Item("C", "b", 1), 0}}});
    auto fallback = weightless.GetReward();
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(h.LogContains("Couldn't generate reward by weight!"));
}

TEST(GACHA, MultiBoxesDrawEachBoxFromAmountToMaxExclusive) {
    engine::testing::Harness h;
    auto config = LoadJsonConfig<GachaConfigSO>(R"({
        "boxes":[{"id":"coins","rewards":[{"item":{"type":"C","id":"gold","amount":1},"weight":1}]},
                 {"id":"gems","rewards":[{"item":{"type":"G","id":"ruby","amount":4,"max":6},"weight":2},
                                          {"item":{"type":"G","id":"ruby","amount":1,"max":9},"weight":1},
                                          {"item":{"type":"G","id":"jade","amount":1},"weight":1}]},
                 {"id":"coins","rewards":[]}],
        "multiBoxes":[{"id":"chest","boxes":[{"id":"coins","amount":2,"max":5},{"id":"gems","amount":1}]}]})");
    ASSERT_TRUE(config);
    // The second "coins" box is refused and the first stays; were it replaced by the empty one,
    // the draws below would give no coins.
    EXPECT_TRUE(h.LogContains("Unable to adddd box data! coins"));
    ASSERT_NE(config->GetMultiBox("chest"), nullptr);
    EXPECT_EQ(config->GetMultiBox(""), nullptr);

    auto* gacha = engine::GameObject::Create("gacha")->AddComponent<GACHA>();
    gacha->Init(*config);
    std::set<int> coinDraws;
    for (int i = 0; i < 100; ++i) {
        auto rewards = gacha->OpenMultiBox("chest");
        int coins = 0, gems = 0;
        for (const Item& r : rewards) (r.type == "C" ? coins : gems)++;
        coinDraws.insert(coins);
        EXPECT_EQ(gems, 1);
    }
    // The upper bound of a box count is left out, unlike that of an item amount: 2 to 5 means 2, 3
    // or 4 draws.
    EXPECT_EQ(coinDraws, (std::set<int>{2, 3, 4}));
    EXPECT_TRUE(gacha->OpenMultiBox("nope").empty());
    EXPECT_FALSE(gacha->OpenBox("nope", 1));

    auto possible = gacha->GetPossibleReward("gems");
    ASSERT_TRUE(possible);
    ASSERT_EQ(possible->size(), 2u);
    EXPECT_EQ((*possible)[0], Item("G", "ruby", 1, 9));  // merged: smaller amount, larger max
    EXPECT_EQ((*possible)[1].id, "jade");

    auto empty = LoadJsonConfig<GachaConfigSO>(R"({})");
    EXPECT_TRUE(h.LogContains("GACHA boxes config is empty!"));
}
