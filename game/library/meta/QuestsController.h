#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/library/foundation/Signal.h"
#include "game/library/foundation/WithTickingCoroutine.h"
#include "game/library/meta/ItemStore.h"
#include "game/library/meta/Quest.h"
#include "game/library/meta/QuestsConfig.h"
#include "game/library/meta/QuestsSaveData.h"

namespace ZelkoTools {

// Runs the player's quests: a quest item of type "QUEST" in a listened store makes its quest
// active; store changes count as progress; finished quests move to the completed set (paying
// their completion reward) every tick, and leave it once their claim reward is taken.
class QuestsController : public WithTickingCoroutine {
public:
    static constexpr const char* QUEST_ITEM_TYPE = "QUEST";
    static constexpr const char* SAVE_KEY = "QUESTS";
    using QuestPtr = std::shared_ptr<Quest>;

    Signal<QuestPtr> e_onQuestAdd;
    Signal<QuestPtr> e_onQuestComplete;
    Signal<QuestPtr> e_onQuestRemove;
    Signal<QuestPtr> e_onQuestProgress;

    std::shared_ptr<const QuestsConfig> m_config;
    std::vector<std::shared_ptr<ItemStore>> m_stores;
    std::vector<QuestPtr> m_quests;           // active, in the order they became active
    std::vector<QuestPtr> m_completedQuests;
    std::vector<QuestPtr> m_addQuests;        // waiting for the next tick
    std::shared_ptr<ItemStore> m_completionRewardStore;
    QuestPtr m_priorityQuest;

    const std::vector<QuestPtr>& AllQuests() const { return m_quests; }

    void BeginPlay(std::shared_ptr<const QuestsConfig> a_config, std::vector<std::shared_ptr<ItemStore>> a_storesToListen,
                   std::shared_ptr<ItemStore> a_storeForCompletionReward, const QuestsSaveData* a_saveData);
    void EndPlay();
    void SetPriorityQuest(const std::string& a_questId);
    QuestPtr Get(const std::string& a_id) const;
    QuestPtr GetMostRelevantQuest(bool a_inlcudeCompleted, const QuestPtr& a_excludeQuest = nullptr) const;
    int GetCompletedQuestsAmount() const { return int(m_completedQuests.size()); }
    void CompleteRewardClaimed(const QuestPtr& a_quest);
    // The claim reward of a completed quest, once; none otherwise.
    std::optional<std::vector<Item>> ClaimReward(const std::string& a_questId);
    void Save() const;
    // The saved states under "QUESTS" (empty when none are stored).
    static QuestsSaveData LoadSaveData();

    void TickRoutine() override;
    void OnDestroy() override { Unsubscribe(); }

private:
    void OnItemChange(const Item& a_item, int a_delta);
    QuestPtr CreateAndSubscribe(const std::string& a_itemId, const QuestsSaveData* a_saveData);
    void UnsubscribeQuest(Quest* a_quest);
    void Unsubscribe();
    void ProcessCompleted();
    void PayCompletionReward(Quest& a_quest);
    void BringUpToDate(const QuestPtr& a_quest);

    std::vector<std::pair<std::weak_ptr<ItemStore>, int>> m_storeTokens;
    std::map<Quest*, std::pair<int, int>> m_questTokens;  // progress and completion handlers
};

}  // namespace ZelkoTools
