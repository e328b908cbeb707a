/*
 * Checks the player's row of loot boxes: filling slots, timed opening, rewards and what survives a
 * restart. The fixture loads one config, sets the wall clock to a fixed moment and starts a
 * controller, which builds the row or reads the saved one. Tests then act on slots and move the
 * clock to let time pass. A restart is played by restarting the harness, changing the clock,
 * config or saved data as needed, and calling Start again; the order matters because the new
 * controller takes these up as it starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/meta/JsonConfig.h"
#include "game/library/meta/LootBoxController.h"

using namespace ZelkoTools;
using EState = LootBoxData::EState;

namespace {
// The row has three slots and the first holds a supply box; only one normal box may open at a
// time. The max of each open condition is the opening time in seconds. The single reward entry
// makes every draw the same, so tests need only count the items.
const char* kConfig = R"({
  "storeDataSettings":{"slots":[{"id":"SUPPLY_daily"},null,null],"simultaneousOpeningBoxesCount":1},
  "lootBoxes":[
    {"id":"SUPPLY_daily","openConditions":{"max":3600},"gachaId":"common","rewardAmount":2},
    {"id":"Wooden","openConditions":{"max":600},"gachaId":"common","rewardAmount":1},
    {"id":"Golden","openConditions":{"max":7200},"gachaId":"common","rewardAmount":3}],
  "GACHAData":{"boxes":[{"id":"common","rewards":[{"item":{"type":"COIN","id":"gold","amount":5},"weight":1}]}]}})";

engine::WallClock::TimePoint T0() { return *engine::WallClock::Parse("2026-06-01T12:00:00Z"); }

// The config is shared and const, so a test that needs other settings copies it, changes the copy
// and replaces the pointer before the next Start. The reward counts belong to the fixture and
// carry on across restarts.
struct LootBoxes : ::testing::Test {
    engine::testing::Harness h;
    std::shared_ptr<const LootBoxConfigSO> config;
    LootBoxController* lb = nullptr;
    std::vector<int> rewardCounts;

    void SetUp() override {
        auto c = LoadJsonConfig<LootBoxConfigSO>(kConfig);
        ASSERT_TRUE(c);
        config = std::make_shared<const LootBoxConfigSO>(*c);
        // The clock is set before the first controller starts, so that elapsed times can be worked
        // out exactly from T0.
        engine::WallClock::Set(T0());
        Start();
    }
    // A new controller on the stored slots, as after a start of the app.
    void Start() {
        lb = engine::GameObject::Create("lootboxes")->AddComponent<LootBoxController>();
        // The config and the reward handler must be in place before BeginPlay, which sets up the
        // slots from the config.
        lb->data = config;
        lb->e_onLootBoxOpenReward.Subscribe([this](LootBoxData, int, std::vector<Item> r) { rewardCounts.push_back(int(r.size())); });
        lb->BeginPlay();
    }
    // The slot must hold a box, as the result is used without a null check.
    EState State(int slot) { return lb->GetMyBox(slot)->state; }
};
}  // namespace

TEST_F(LootBoxes, ANewPlayerGetsSupplyBoxesReadyToOpen) {
    EXPECT_TRUE(h.LogContains("Init new Loot boxes store for player!"));
    ASSERT_EQ(lb->playerBoxes.slots.size(), 3u);
    EXPECT_EQ(State(0), EState::READY_TO_OPEN);
    EXPECT_EQ(lb->FreeSlotsAmount(), 2);
    lb->BoxAction(0, 0);
    EXPECT_EQ(rewardCounts, (std::vector<int>{2}));  // rewardAmount draws
    EXPECT_EQ(State(0), EState::OPENING);            // a supply box starts again at once
    EXPECT_EQ(lb->GetMyBox(0)->openConditions.amount, 0);
}

// What BoxAction does depends on the state of the box: it marks a new box as seen, starts an idle
// one, speeds up an opening one by the given seconds and opens a ready one. Here 100 of 600 s are
// skipped first, and then 10000 covers the remaining 500.
TEST_F(LootBoxes, ABoxGoesFromNewToIdleToOpeningToReadyToOpened) {
    int slot = lb->AddBox("wOODEN");  // catalogue ids match regardless of case
    // Slot 0 holds the supply box, so the first free slot is 1.
    ASSERT_EQ(slot, 1);
    EXPECT_EQ(State(1), EState::NEW);
    lb->BoxAction(1, 0);
    EXPECT_EQ(State(1), EState::IDLE);
    lb->BoxAction(1, 0);
    EXPECT_EQ(State(1), EState::OPENING);
    lb->BoxAction(1, 100);  // speed up by 100 s
    EXPECT_EQ(lb->GetMyBox(1)->openConditions.amount, 100);
    EXPECT_EQ(State(1), EState::OPENING);
    lb->BoxAction(1, 10000);  // more than what is left: ready at once
    EXPECT_EQ(State(1), EState::READY_TO_OPEN);
    lb->BoxAction(1, 0);
    EXPECT_EQ(rewardCounts, (std::vector<int>{1}));
    EXPECT_FALSE(lb->playerBoxes.slots[1]);  // an opened normal box leaves its slot
}

TEST_F(LootBoxes, TheOpeningLimitHoldsForNormalBoxesOnly) {
    lb->AddBox("Wooden");
    lb->AddBox("Golden");
    // All three slots are taken now, so even a known box is turned away with -1.
    EXPECT_EQ(lb->AddBox("Wooden"), -1);
    EXPECT_TRUE(h.LogContains("There is no free slot!"));
    EXPECT_EQ(lb->AddBox("Iron"), -1);
    EXPECT_TRUE(h.LogContains("Unable to find loot box by UID: Iron"));
    // StartOpen works directly on a new box; the idle step is not required.
    lb->StartOpen(1);
    lb->StartOpen(2);
    EXPECT_TRUE(h.LogContains("Simultaneous opening boxes limit reached!"));
    EXPECT_EQ(State(2), EState::NEW);
    EXPECT_TRUE(lb->OpeningLimitReached());
    lb->OpenSlot(0);  // the supply box restarts although the limit is reached
    EXPECT_EQ(State(0), EState::OPENING);
    // With false the supply box is counted as well, giving 2; with true only the normal box
    // counts, and that is the number the limit is compared with.
    EXPECT_EQ(lb->OpeningBoxAmount(false), 2);
    EXPECT_EQ(lb->OpeningBoxAmount(true), 1);

    EXPECT_EQ(lb->GetMyBox(7), nullptr);
    EXPECT_TRUE(h.LogContains("GetMyBox -> Bad Parameters!"));
    lb->RemoveBoxFromSlot(2);
    lb->StartOpen(2);
    EXPECT_TRUE(h.LogContains("Unablet o fidn box in slot! 2"));
    lb->BoxAction(-1, 0);  // logged, nothing else
}

TEST_F(LootBoxes, TimersKeepRunningWhileTheAppIsClosed) {
    lb->AddBox("Wooden");
    lb->StartOpen(1);
    lb->OpenSlot(0);  // the supply box is now opening too (3600 s)
    h.Restart();
    engine::WallClock::Set(T0() + std::chrono::seconds(700));  // the app was closed for 700 s
    Start();
    EXPECT_FALSE(h.LogContains("Init new Loot boxes store for player!"));
    EXPECT_EQ(State(1), EState::OPENING);  // the shown state is refreshed by the timer routine
    // Starting the routine refreshes the states at once. Wooden needs 600 s and 700 have passed,
    // so it is ready, while the supply box still has 2900 s to go. The elapsed amount is not cut
    // to the maximum.
    lb->ToggleTickCoroutine(true);
    EXPECT_EQ(State(1), EState::READY_TO_OPEN);
    EXPECT_EQ(lb->GetMyBox(1)->openConditions.amount, 700);
    EXPECT_EQ(State(0), EState::OPENING);
    EXPECT_EQ(lb->GetMyBox(0)->openConditions.amount, 700);

    // The routine refreshes every real second while it runs.
    engine::WallClock::Set(T0() + std::chrono::seconds(3599));
    // The clock stands one second short of the supply box's 3600 s, so the box can only turn ready
    // through a refresh made during this run.
    h.RunSeconds(1.1);
    EXPECT_EQ(State(0), EState::READY_TO_OPEN);

    // Starting twice or stopping twice is logged and otherwise harmless to the caller.
    lb->ToggleTickCoroutine(true);
    EXPECT_TRUE(h.LogContains("Tick Coroutine is already running!"));
    lb->ToggleTickCoroutine(false);
    lb->ToggleTickCoroutine(false);
    EXPECT_TRUE(h.LogContains("Unable to stop coroutine: Tick Coroutine is not running!"));
}

TEST_F(LootBoxes, ASavedRowOfAnotherLengthIsRebuilt) {
    lb->AddBox("Golden");
    h.Restart();
    // Written after the restart and before Start, so this is the row the new controller reads. It
    // has two slots where the config asks for three.
    Persistence::SaveEncryptedJson(LootBoxController::SAVE_FILE_KEY, R"({"slots":[null,{"id":"Golden"}],"simultaneousOpeningBoxesCount":1})");
    // The first start logged the same message, so the log must be emptied for the check below to
    // prove a second build.
    h.ClearLogs();
    Start();
    EXPECT_TRUE(h.LogContains("Init new Loot boxes store for player!"));
    ASSERT_EQ(lb->playerBoxes.slots.size(), 3u);
    EXPECT_EQ(State(0), EState::READY_TO_OPEN);
    // The row is built anew from the config, so the saved Golden box is gone.
    EXPECT_FALSE(lb->playerBoxes.slots[1]);
}

TEST_F(LootBoxes, SavedSupplyBoxesKeepTheirTimeAndTakeTheCatalogueSettings) {
    // Opening the supply box restarts its timer at T0, which gives it an elapsed time to carry
    // over.
    lb->OpenSlot(0);
    h.Restart();
    engine::WallClock::Set(T0() + std::chrono::seconds(100));
    auto changed = *config;
    changed.lootBoxes[0].openConditions.max = 50;
    changed.lootBoxes[0].rewardAmount = 4;
    config = std::make_shared<const LootBoxConfigSO>(changed);
    Start();
    lb->ToggleTickCoroutine(true);
    EXPECT_EQ(lb->GetMyBox(0)->openConditions.max, 50);
    EXPECT_EQ(State(0), EState::READY_TO_OPEN);  // 100 s elapsed of the new 50
    lb->BoxAction(0, 0);
    // Four draws instead of two show that the reward settings come from the current catalogue, not
    // from the save.
    EXPECT_EQ(rewardCounts.back(), 4);
}

TEST_F(LootBoxes, SavedBoxesStayWhenASupplyBoxLeavesTheCatalogue) {
    // The layout still names a supply box the catalogue no longer has.
    auto changed = *config;
    // The supply box is the first catalogue entry.
    changed.lootBoxes.erase(changed.lootBoxes.begin());
    config = std::make_shared<const LootBoxConfigSO>(changed);
    h.Restart();
    engine::PlayerPrefs::DeleteAll();  // a new player
    Start();
    ASSERT_EQ(lb->playerBoxes.slots.size(), 3u) << "the missing box leaves its slot empty";
    EXPECT_FALSE(lb->playerBoxes.slots[0]);
    lb->AddBox("Golden");
    h.Restart();
    h.ClearLogs();
    Start();
    EXPECT_FALSE(h.LogContains("Init new Loot boxes store for player!")) << "the saved row is read, not rebuilt";
    int golden = 0;
    // An empty slot is tested first, so its id is not read; each match adds 1. A count of 1 rules
    // out both a lost box and a doubled one.
    for (const auto& slot : lb->playerBoxes.slots) golden += slot && slot->id == "Golden";
    EXPECT_EQ(golden, 1);
}
