/*
 * Checks the item store, which keeps amounts with optional caps by type and id, along with the
 * helpers that move items between two stores and the item catalogue loaded from JSON. Adds and
 * removals raise one change event, which a small recording wrapper collects so that tests can
 * compare both the stored result and what listeners were told. Several tests cover the limits of
 * int, where an operation must be refused or held at the limit. A move touches two stores, so
 * there both sides are checked.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/testing/Harness.h"
#include "game/library/meta/ItemStore.h"
#include "game/library/meta/ItemStoreStatics.h"
#include "game/library/meta/ItemsSO.h"
#include "game/library/meta/JsonConfig.h"

using namespace ZelkoTools;

namespace {
// One call of the change event, kept in the order of its arguments: the item after the change, the
// signed delta and whether the item was new to the store.
struct Change {
    Item item;
    int delta;
    bool isNew;
};

// The handler holds this object's address, so an instance must stay where it was built; a copy
// would not get its own subscription.
struct RecordingStore {
    ItemStore store;
    std::vector<Change> changes;
    RecordingStore() {
        store.e_onItemChange.Subscribe([this](Item i, int d, bool n) { changes.push_back({i, d, n}); });
    }
};
}  // namespace

// With clamping, 1 + 5 = 6 is cut to the cap of 3, while the event still says 5. A listener that
// needs the real gain must work it out from the amounts, not from the delta. Without clamping the
// same add goes past the cap: 3 + 5 = 8.
TEST(ItemStore, AddingOverTheCapWithClampCutsTheAmountButReportsTheAskedDelta) {
    RecordingStore r;
    r.store.Add(Item("CARD", "fox", 1, 3), true);
    r.store.Add(Item("CARD", "fox", 5, 0), true);
    EXPECT_EQ(r.store.Get("CARD", "fox")->amount, 3);
    EXPECT_EQ(r.store.Get("CARD", "fox")->max, 3);  // the stored cap stays
    ASSERT_EQ(r.changes.size(), 2u);
    EXPECT_TRUE(r.changes[0].isNew);
    EXPECT_FALSE(r.changes[1].isNew);
    EXPECT_EQ(r.changes[1].delta, 5);
    EXPECT_EQ(r.changes[1].item.amount, 3);

    r.store.Add(Item("CARD", "fox", 5, 0), false);
    EXPECT_EQ(r.store.Get("CARD", "fox")->amount, 8);
}

TEST(ItemStore, RemovingTheWholeAmountDeletesTheItemAndItsEmptyType) {
    RecordingStore r;
    r.store.Add(Item("COIN", "gold", 10, 50));
    r.store.Add(Item("GEM", "ruby", 1, 0));
    // Free room is the cap minus the amount held: 50 - 10 = 40.
    EXPECT_EQ(r.store.CapacityForTheItem("COIN", "gold"), 40);
    ASSERT_TRUE(r.store.Remove("COIN", "gold", 10, true));
    EXPECT_EQ(r.changes.back().delta, -10);
    // Removing the last item of a type also drops the type's own entry, so a lookup by type gives
    // null, not an empty group.
    EXPECT_EQ(r.store.Get("COIN"), nullptr);
    EXPECT_EQ(r.store.CapacityForTheItem("COIN", "gold"), 0);  // not stored: 0, not the free room
    EXPECT_EQ(r.store.CapacityForTheItem("", "gold"), -1);

    // The last item of the last type: the store is empty, yet the type was stored: 0, not -1.
    ASSERT_TRUE(r.store.Remove("GEM", "ruby", 1, true));
    EXPECT_TRUE(r.store.Data.empty());
    // Data is empty here and still the answer differs from that for a type never stored, so the
    // store must remember its types apart from Data.
    EXPECT_EQ(r.store.CapacityForTheItem("GEM", "ruby"), 0);
    EXPECT_EQ(r.store.CapacityForTheItem("COIN", "gold"), 0);
    EXPECT_EQ(r.store.CapacityForTheItem("CARD", "fox"), -1) << "a type never stored";

    r.store.Add(Item("COIN", "gold", 4, 0));
    ASSERT_TRUE(r.store.Remove("COIN", "gold", 4, false));
    ASSERT_NE(r.store.Get("COIN", "gold"), nullptr);  // kept at 0 without removeIfZero
    EXPECT_EQ(r.store.Get("COIN", "gold")->amount, 0);
}

TEST(ItemStore, FailedRemovalsChangeNothingAndListRemovalKeepsEarlierSteps) {
    RecordingStore r;
    r.store.Add(Item("COIN", "gold", 5, 0));
    r.store.Add(Item("COIN", "silver", 2, 0));
    size_t events = r.changes.size();
    EXPECT_FALSE(r.store.Remove("COIN", "gold", 6, true));
    EXPECT_FALSE(r.store.Remove("COIN", "gold", -3, true));  // a negative removal would add
    EXPECT_FALSE(r.store.Remove("COIN", "", 1, true));
    EXPECT_EQ(r.store.Get("COIN", "gold")->amount, 5);
    EXPECT_EQ(r.changes.size(), events);

    // A list is removed item by item without undoing. Gold goes from 5 to 3, silver fails because
    // only 2 are held, and the last entry is never reached, or gold would be 2. Callers that need
    // all or nothing must check the amounts first.
    EXPECT_FALSE(r.store.Remove(std::vector<Item>{Item("COIN", "gold", 2), Item("COIN", "silver", 3), Item("COIN", "gold", 1)}));
    EXPECT_EQ(r.store.Get("COIN", "gold")->amount, 3);
    EXPECT_EQ(r.store.Get("COIN", "silver")->amount, 2);
    EXPECT_TRUE(r.store.Remove(std::vector<Item>{}));
}

TEST(ItemStore, AmountsHasAndEmpty) {
    ItemStore s;
    EXPECT_TRUE(s.Empty());
    EXPECT_EQ(s.CapacityForTheItem("COIN", "gold"), -1);
    s.Add(Item("COIN", "gold", 5, 0));
    s.Add(Item("COIN", "silver", 2, 0));
    s.Add(Item("GEM", "ruby", 1, 0));
    EXPECT_EQ(s.ItemsAmount("COIN"), 7);
    EXPECT_EQ(s.ItemsAmount(""), 8);
    // Holding exactly the asked amount is enough.
    EXPECT_TRUE(s.Has(Item("COIN", "gold", 5)));
    EXPECT_FALSE(s.Has(Item("COIN", "gold", 6)));
    EXPECT_FALSE(s.Empty());
    // Passing false keeps the entries at 0, so the check below shows that emptiness depends on the
    // amounts, not on whether entries exist.
    s.Remove("COIN", "gold", 5, false);
    s.Remove("COIN", "silver", 2, false);
    s.Remove("GEM", "ruby", 1, false);
    EXPECT_TRUE(s.Empty());  // amounts add up to 0
}

TEST(ItemStoreStatics, MovesTheWholeStackOrABoundedPart) {
    ItemStore src, dst;
    Item gold("COIN", "gold", 1);
    // Nothing to move from an empty source counts as a failure.
    EXPECT_FALSE(ItemStoreStatics::MoveItemTo(&src, &dst, &gold));
    src.Add(Item("COIN", "gold", 9, 0));
    dst.Add(Item("COIN", "gold", 1, 2));
    ASSERT_TRUE(ItemStoreStatics::MoveItemTo(&src, &dst, &gold));  // the item's own amount is ignored
    EXPECT_EQ(src.Get("COIN", "gold"), nullptr);
    // The stack of 9 joins the 1 already there, although the destination's cap is 2.
    EXPECT_EQ(dst.Get("COIN", "gold")->amount, 10);  // no cap on moves

    // The bounded move takes the smallest of the capacity, the asked amount and the amount held,
    // and fails when that is not above 0. For example, 5/8/4 moves 4 and 2/3/10 moves 2.
    struct Case {
        int capacity, itemAmount, srcAmount;
        bool ok;
        int moved;
    };
    for (Case c : std::vector<Case>{{5, 3, 10, true, 3}, {2, 3, 10, true, 2}, {5, 8, 4, true, 4}, {0, 3, 10, false, 0},
                                    {5, 0, 10, false, 0}, {5, -2, 10, false, 0}}) {
        ItemStore a, b;
        a.Add(Item("COIN", "gold", c.srcAmount, 0));
        Item asked("COIN", "gold", c.itemAmount);
        SCOPED_TRACE(testing::Message() << c.capacity << "/" << c.itemAmount << "/" << c.srcAmount);
        EXPECT_EQ(ItemStoreStatics::MoveItemTo(&a, c.capacity, &b, &asked), c.ok);
        EXPECT_EQ(b.ItemsAmount(), c.moved);
        // What leaves the source must equal what arrives, also in the refused cases, where both
        // are unchanged.
        EXPECT_EQ(a.ItemsAmount(), c.srcAmount - c.moved);
    }
}

// The second "red" entry is skipped, so the amount stays 1 and the price of 100 is kept. The
// override replaces the type written in each entry, which is why "blue" comes out as SKIN and not
// Y.
TEST(ItemsSO, FirstEntryOfAnIdWinsAndTheOverrideTypeApplies) {
    engine::testing::Harness h;
    auto so = LoadJsonConfig<ItemsSO>(R"({"OverrideItemsType":"SKIN","WithCost":[
        {"item":{"type":"X","id":"red","amount":1},"price":{"type":"COIN","id":"gold","amount":100}},
        {"item":{"type":"X","id":"red","amount":2}},
        {"item":{"type":"Y","id":"blue","amount":3}}]})");
    ASSERT_TRUE(so);
    ASSERT_NE(so->Get("red"), nullptr);
    EXPECT_EQ(so->Get("red")->item->amount, 1);
    EXPECT_EQ(so->Get("red")->price->amount, 100);
    EXPECT_EQ(so->Get("blue")->item->type, "SKIN");
    EXPECT_EQ(so->Get(""), nullptr);

    // An empty list is logged but still loads, so callers get a catalogue whose lookups return
    // null.
    auto empty = LoadJsonConfig<ItemsSO>(R"({"WithCost":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(h.LogContains("Empty item list!"));
    EXPECT_EQ(empty->Get("red"), nullptr);

    // Broken JSON and a value of the wrong type both give no config at all, not a partly filled
    // one.
    EXPECT_FALSE(LoadJsonConfig<ItemsSO>("{not json"));
    EXPECT_FALSE(LoadJsonConfig<ItemsSO>(R"({"WithCost":[{"item":{"type":"X","id":"red","amount":"lots"}}]})"));
    EXPECT_TRUE(h.LogContains("Unable to read config"));

    auto file = h.dataDir() / "items.json";
    ASSERT_TRUE(engine::Files::WriteAtomic(file, R"({"WithCost":[{"item":{"type":"X","id":"red","amount":4}}]})"));
    auto fromFile = LoadJsonConfigFile<ItemsSO>(file);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->Get("red")->item->amount, 4);
    EXPECT_FALSE(LoadJsonConfigFile<ItemsSO>(h.dataDir() / "missing.json"));
    EXPECT_TRUE(h.LogContains("Unable to read config file"));
    EXPECT_EQ(Item("CARD", "fox", 2, 3).ToString(), "Item: CARD/fox [2/3]");
}

// An amount an int cannot hold is refused with one line and the stored item unchanged; a cap
// that keeps the result small still lets the add through.
TEST(ItemStore, AnAddPastWhatAnIntHoldsIsRefused) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        Item stored;
        Item added;
        bool clamp;
        bool adds;
        int left;
    };
    // Each row gives the stored item, the item added, whether the cap applies, whether the add
    // succeeds and the amount left. The sum is judged after clamping: 5 plus the largest int is
    // cut to 10 and passes, while the same add without clamping is refused and leaves 5.
    const Case cases[] = {
        {"up to the limit", Item("COIN", "gold", kMax - 1, 0), Item("COIN", "gold", 1), true, true, kMax},
        {"past the limit", Item("COIN", "gold", kMax, 0), Item("COIN", "gold", 1), true, false, kMax},
        {"far past the limit", Item("COIN", "gold", kMax / 2 + 1, 0), Item("COIN", "gold", kMax), false, false, kMax / 2 + 1},
        {"below the lowest", Item("COIN", "gold", kMin + 1, 0), Item("COIN", "gold", -2), true, false, kMin + 1},
        {"a cap keeps it small", Item("CARD", "fox", 5, 10), Item("CARD", "fox", kMax), true, true, 10},
        {"the same without the cap", Item("CARD", "fox", 5, 10), Item("CARD", "fox", kMax), false, false, 5},
        {"an empty id counts too", Item("COIN", "", kMax, 0), Item("COIN", "", 1), true, false, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case makes the log count below cover this case alone.
        engine::testing::Harness h;
        RecordingStore r;
        r.store.Add(c.stored, false);
        // The setup add raised an event too, so it is dropped before counting.
        r.changes.clear();
        r.store.Add(c.added, c.clamp);
        EXPECT_EQ(r.store.Data[c.stored.type][c.stored.id].amount, c.left);
        EXPECT_EQ(r.changes.size(), c.adds ? 1u : 0u);
        EXPECT_EQ(h.LogCount("[ERROR] Unable to add"), c.adds ? 0u : 1u);
    }
}

// Moving into a store that cannot hold the amount leaves the source whole.
TEST(ItemStoreStatics, AMoveTheDestinationCannotHoldKeepsTheSourceItems) {
    engine::testing::Harness h;
    ItemStore src, dst;
    src.Add(Item("COIN", "gold", 10));
    dst.Add(Item("COIN", "gold", std::numeric_limits<int>::max() - 5));
    const Item gold("COIN", "gold", 10);
    EXPECT_FALSE(ItemStoreStatics::MoveItemTo(&src, &dst, &gold));
    // The bounded form would also move 10, the smallest of 100, 10 and 10, and only 5 fit. If the
    // source were reduced before this is known, the items would be lost.
    EXPECT_FALSE(ItemStoreStatics::MoveItemTo(&src, 100, &dst, &gold));
    EXPECT_EQ(src.Get("COIN", "gold")->amount, 10);
    EXPECT_EQ(dst.Get("COIN", "gold")->amount, std::numeric_limits<int>::max() - 5);
    EXPECT_EQ(h.LogCount("[ERROR] Unable to move"), 2u);
    EXPECT_TRUE(ItemStoreStatics::MoveItemTo(&src, 5, &dst, &gold));  // what fits still moves
    EXPECT_EQ(dst.Get("COIN", "gold")->amount, std::numeric_limits<int>::max());
}

// Three full stacks exceed an int, so the total stops at the largest int and does not wrap to a
// negative number.
TEST(ItemStore, ManyFullStacksAddUpWithoutWrapping) {
    ItemStore s;
    for (const char* id : {"a", "b", "c"}) s.Add(Item("COIN", id, std::numeric_limits<int>::max()));
    EXPECT_EQ(s.ItemsAmount(), std::numeric_limits<int>::max());
    EXPECT_EQ(s.ItemsAmount("COIN"), std::numeric_limits<int>::max());
    s.Add(Item("DEBT", "x", -5, std::numeric_limits<int>::max()));
    // The cap minus -5 would be 5 above the largest int, so the free room is held at that limit.
    EXPECT_EQ(s.CapacityForTheItem("DEBT", "x"), std::numeric_limits<int>::max());
}
