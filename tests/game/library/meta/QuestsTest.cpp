/*
 * Checks quests that follow changes in a player's item store. A quest is handed out as an item of
 * type QUEST; the controller finds its data in the config, listens to the store and counts
 * progress by the quest's aim. Finished quests are handled at a tick about once a second, which
 * pays the complete reward into a separate store, while the claim reward goes back to whoever
 * claims it. The fixture prepares both stores and the config, and each test calls Begin when its
 * starting items are in place. Items given before Begin act as what the player already owned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/library/meta/JsonConfig.h"
#include "game/library/meta/QuestsController.h"
#include "game/library/meta/QuestsStatics.h"

using namespace ZelkoTools;

namespace {
// Together the entries cover counting removals, additions and the amount held, a quest without
// requirements and one with a random target. An aim may be written as a name or as a number.
const char* kQuests = R"({"quests":[
  {"id":"QUEST_spend","aim":"DELTA_MINUS","priority":1,"requirements":[{"type":"COIN","id":"gold","amount":50}],
   "claimReward":[{"type":"GEM","id":"ruby","amount":2}],"completeReward":[{"type":"XP","id":"xp","amount":10}]},
  {"id":"QUEST_earn","aim":"DELTA_PLUS","priority":3,"requirements":[{"type":"COIN","id":"gold","amount":100}]},
  {"id":"QUEST_own","aim":"ITEM_AMOUNT","priority":2,"requirements":[{"type":"CARD","id":"fox","amount":10}]},
  {"id":"QUEST_free","aim":0,"priority":0,"requirements":[],"completeReward":[{"type":"XP","id":"xp","amount":5}],
   "claimReward":[{"type":"COIN","id":"gold","amount":1}]},
  {"id":"QUEST_rnd","aim":0,"requirements":[{"type":"COIN","id":"gold","amount":5,"max":8}]}]})";

// The stores belong to the fixture, so they outlive any controller and can be handed to a second
// one.
struct Quests : ::testing::Test {
    engine::testing::Harness h;
    std::shared_ptr<const QuestsConfig> config;
    std::shared_ptr<ItemStore> player = std::make_shared<ItemStore>();
    std::shared_ptr<ItemStore> rewards = std::make_shared<ItemStore>();
    QuestsController* qc = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        auto c = LoadJsonConfig<QuestsConfig>(kQuests);
        ASSERT_TRUE(c);
        config = std::make_shared<const QuestsConfig>(*c);
    }
    void Begin(const QuestsSaveData* save = nullptr) {
        qc = engine::GameObject::Create("quests")->AddComponent<QuestsController>();
        // Handlers are attached before BeginPlay to catch events from the start. Quests the player
        // already holds at that point raise no add event, so tests expect one only for quests
        // given later.
        qc->e_onQuestAdd.Subscribe([this](QuestsController::QuestPtr q) { events.push_back("add " + q->Id()); });
        qc->e_onQuestComplete.Subscribe([this](QuestsController::QuestPtr q) { events.push_back("complete " + q->Id()); });
        qc->e_onQuestRemove.Subscribe([this](QuestsController::QuestPtr q) { events.push_back("remove " + q->Id()); });
        qc->BeginPlay(config, {player}, rewards, save);
    }
    // The quest id is made of the item's type and id: item QUEST with id "spend" stands for
    // QUEST_spend.
    void GiveQuest(const std::string& id) { player->Add(Item("QUEST", id, 1, 0)); }
    // Use this only for an active quest with a requirement: a missing quest would be a null
    // pointer, and at(0) throws on an empty list.
    int Progress(const std::string& id) { return qc->Get(id)->state.progress.at(0).amount; }
};
}  // namespace

TEST_F(Quests, ASpendingQuestCountsRemovalsAndIgnoresAdditions) {
    GiveQuest("spend");
    player->Add(Item("COIN", "gold", 100, 0));
    Begin();
    ASSERT_TRUE(qc->Get("QUEST_spend"));
    int progressEvents = 0;
    qc->e_onQuestProgress.Subscribe([&](QuestsController::QuestPtr) { ++progressEvents; });
    player->Add(Item("COIN", "gold", 20, 0));
    // Only this removal counts: progress is 30 and one event is raised, while the 20 gold added
    // before it left no trace.
    player->Remove("COIN", "gold", 30);
    EXPECT_EQ(Progress("QUEST_spend"), 30);
    EXPECT_EQ(progressEvents, 1);
    // 30 + 25 = 55 passes the target of 50. The quest is complete at once, but the reward and the
    // event wait for the tick.
    player->Remove("COIN", "gold", 25);
    EXPECT_TRUE(qc->Get("QUEST_spend")->Completed());
    EXPECT_EQ(rewards->ItemsAmount(), 0);  // paid at the next tick
    h.RunSeconds(1.1);
    EXPECT_EQ(qc->GetCompletedQuestsAmount(), 1);
    // A finished quest leaves the active ones and is found only in the completed count.
    EXPECT_FALSE(qc->Get("QUEST_spend"));
    EXPECT_EQ(rewards->ItemsAmount("XP"), 10);
    EXPECT_EQ(events, (std::vector<std::string>{"complete QUEST_spend"}));
}

TEST_F(Quests, ANewQuestItemStartsAQuestAtTheNextTickAndAnAmountQuestCatchesUp) {
    Begin();
    h.Step(2);
    // The cards arrive before the quest exists. An amount quest reads what is held when it starts,
    // so these 7 count, which a quest counting changes would miss.
    player->Add(Item("CARD", "fox", 7, 0));
    GiveQuest("own");
    EXPECT_FALSE(qc->Get("QUEST_own"));  // waiting
    h.RunSeconds(1.1);
    ASSERT_TRUE(qc->Get("QUEST_own"));
    EXPECT_EQ(Progress("QUEST_own"), 7);
    EXPECT_EQ(events, (std::vector<std::string>{"add QUEST_own"}));
    player->Add(Item("CARD", "fox", 1, 0));
    EXPECT_EQ(Progress("QUEST_own"), 8);  // follows the amount held
}

TEST_F(Quests, AQuestWithoutRequirementsCompletesAtTheFirstTickAndIsClaimedOnce) {
    GiveQuest("free");
    Begin();
    EXPECT_FALSE(qc->ClaimReward("QUEST_nope"));
    // No time has passed since Begin, so the quest is still unprocessed. The claim first completes
    // it, which pays 5 XP into the rewards store, and then returns the gold to the caller.
    auto reward = qc->ClaimReward("QUEST_free");  // processes completed quests first
    ASSERT_TRUE(reward);
    ASSERT_EQ(reward->size(), 1u);
    EXPECT_EQ((*reward)[0], Item("COIN", "gold", 1, 0));
    // The claim removed the quest, so a second one finds nothing and the completed count falls
    // back to 0.
    EXPECT_FALSE(qc->ClaimReward("QUEST_free"));
    EXPECT_EQ(rewards->ItemsAmount("XP"), 5);
    EXPECT_EQ(qc->GetCompletedQuestsAmount(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"complete QUEST_free", "remove QUEST_free"}));
}

TEST_F(Quests, ARandomTargetIsFixedOnceAndKeptInTheSaveData) {
    std::set<int> targets;
    // A requirement of 5 with max 8 draws its target once from 5, 6 or 7, leaving out the upper
    // bound, and stores it as the max of the progress item.
    for (int i = 0; i < 60; ++i) targets.insert(QuestsStatics::NewState(*config->GetQuestData("QUEST_rnd")).progress[0].max);
    EXPECT_EQ(targets, (std::set<int>{5, 6, 7}));

    GiveQuest("rnd");
    Begin();
    int target = qc->Get("QUEST_rnd")->state.progress[0].max;
    player->Add(Item("COIN", "gold", 2, 0));
    qc->Save();
    h.Restart();
    // The new store holds no gold, so the progress of 2 seen after the restart can only come from
    // the save.
    player = std::make_shared<ItemStore>();
    GiveQuest("rnd");
    QuestsSaveData save = QuestsController::LoadSaveData();
    Begin(&save);
    EXPECT_EQ(qc->Get("QUEST_rnd")->state.progress[0].max, target);
    EXPECT_EQ(Progress("QUEST_rnd"), 2);
}

TEST_F(Quests, ACompletedQuestIsNotPaidAgainAfterARestart) {
    GiveQuest("free");
    Begin();
    h.RunSeconds(1.1);
    EXPECT_EQ(rewards->ItemsAmount("XP"), 5);
    qc->Save();
    QuestsSaveData save = QuestsController::LoadSaveData();
    ASSERT_EQ(save.states.size(), 1u);
    // This saved flag is what keeps the reward from being paid twice.
    EXPECT_TRUE(save.states[0].completeRewardClaimed);

    auto second = engine::GameObject::Create("again")->AddComponent<QuestsController>();
    // The second controller shares both stores with the first, so a repeated payment would show as
    // 10 XP.
    second->BeginPlay(config, {player}, rewards, &save);
    h.RunSeconds(1.1);
    EXPECT_EQ(rewards->ItemsAmount("XP"), 5);
    EXPECT_EQ(second->GetCompletedQuestsAmount(), 1);
}

TEST_F(Quests, MostRelevantQuestFollowsPriorityThenTheCompletedSet) {
    GiveQuest("spend");
    GiveQuest("earn");
    GiveQuest("own");
    GiveQuest("free");
    GiveQuest("ghost");
    Begin();
    // A quest item without config data is logged and skipped, and the other quests still start.
    EXPECT_TRUE(h.LogContains("Unable to find the quest: QUEST_ghost"));
    EXPECT_EQ(qc->GetMostRelevantQuest(false)->Id(), "QUEST_earn");
    // The quest passed in is left out, so the next priority wins: 2 after 3.
    EXPECT_EQ(qc->GetMostRelevantQuest(false, qc->Get("QUEST_earn"))->Id(), "QUEST_own");
    EXPECT_EQ(qc->GetMostRelevantQuest(true)->Id(), "QUEST_earn");  // nothing completed yet
    h.RunSeconds(1.1);                                             // QUEST_free completes
    // With true a completed quest is preferred even at priority 0; with false the active quest of
    // priority 3 still wins.
    EXPECT_EQ(qc->GetMostRelevantQuest(true)->Id(), "QUEST_free");
    EXPECT_EQ(qc->GetMostRelevantQuest(false)->Id(), "QUEST_earn");

    qc->SetPriorityQuest("QUEST_spend");
    // A quest picked by hand beats both the priorities and the completed set.
    EXPECT_EQ(qc->GetMostRelevantQuest(true)->Id(), "QUEST_spend");
    qc->SetPriorityQuest("QUEST_unknown");
    // An unknown id is ignored and the earlier choice stays.
    EXPECT_EQ(qc->GetMostRelevantQuest(false)->Id(), "QUEST_spend");
    qc->SetPriorityQuest("");
    EXPECT_EQ(qc->GetMostRelevantQuest(false)->Id(), "QUEST_earn");
}

TEST_F(Quests, EndPlayStopsListening) {
    GiveQuest("earn");
    Begin();
    // After EndPlay the controller still exists and can be read, but changes in the store no
    // longer reach it.
    qc->EndPlay();
    player->Add(Item("COIN", "gold", 100, 0));
    EXPECT_EQ(Progress("QUEST_earn"), 0);
    engine::Object::DestroyImmediate(qc->gameObject());
    // The store lives on after the controller, so a handler still attached would run on a
    // destroyed object here.
    player->Add(Item("COIN", "gold", 1, 0));  // no handler left behind
    EXPECT_EQ(player->ItemsAmount("COIN"), 101);
}

TEST(Quest, AStateThatLacksATrackedItemIsReported) {
    engine::testing::Harness h;
    QuestData d;
    d.id = "QUEST_x";
    d.requirements = {Item("COIN", "gold", 5)};
    // The state has no progress entry for the gold the quest requires. An update for it is logged
    // and dropped, not written past the end of the list.
    Quest q(d, QuestState{"QUEST_x", {}, false, false});
    q.UpdateProgress(Item("COIN", "gold", 1), 1);
    EXPECT_TRUE(h.LogContains("Quest -> unable to update progress -> there is no progress items has been initialized"));
    q.UpdateProgress(Item("COIN", "silver", 1), 1);  // not tracked: nothing
    EXPECT_EQ(h.LogCount("there is no progress items"), 1u);
    EXPECT_EQ(q.IdWithoutPrefix(), "x");
    // Equality looks at the quest's data and not its state, as this one is built with a default
    // state.
    EXPECT_EQ(Quest(d, {}), q);
}
