/*
 * Carries quests from a gained quest item to a claimed reward. Item changes in the listened stores
 * advance the quests in m_quests and put new ones into m_addQuests. TickRoutine then does the
 * moves between the sets: finished quests go to m_completedQuests and are paid, claimed ones
 * leave, waiting ones become active. Each quest's signals are subscribed on creation, with the
 * tokens kept in m_questTokens, and are released on completion or teardown.
 */
#include "game/library/meta/QuestsController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/library/foundation/Persistence.h"
#include "game/library/meta/QuestsStatics.h"

namespace ZelkoTools {

namespace {
using QuestPtr = QuestsController::QuestPtr;

QuestPtr FindById(const std::vector<QuestPtr>& set, const std::string& id) {
    for (const auto& q : set)
        if (q->Id() == id) return q;
    return nullptr;
}

// Highest priority (0 or more) wins; the first of equals stays.
QuestPtr Best(const std::vector<QuestPtr>& set, const QuestPtr& exclude, bool includeComplete) {
    // Starting at -1 lets priority 0 win but leaves out negative priorities, so the result can be
    // null for a non-empty set.
    QuestPtr best;
    int bestPriority = -1;
    for (const auto& q : set) {
        if (exclude && q->Id() == exclude->Id()) continue;
        if (!includeComplete && q->Completed()) continue;
        if (q->data.priority > bestPriority) {
            best = q;
            bestPriority = q->data.priority;
        }
    }
    return best;
}
}  // namespace

void QuestsController::BeginPlay(std::shared_ptr<const QuestsConfig> a_config,
                                 std::vector<std::shared_ptr<ItemStore>> a_storesToListen,
                                 std::shared_ptr<ItemStore> a_storeForCompletionReward, const QuestsSaveData* a_saveData) {
    // Has to come before the members are replaced: it finds the old subscriptions through
    // m_storeTokens and m_quests. This is what lets BeginPlay be called again.
    Unsubscribe();
    m_config = std::move(a_config);
    m_stores = std::move(a_storesToListen);
    m_completionRewardStore = std::move(a_storeForCompletionReward);
    m_quests.clear();
    m_completedQuests.clear();
    m_addQuests.clear();
    m_priorityQuest.reset();

    engine::Ref<QuestsController> self = this;
    for (const auto& store : m_stores) {
        if (!store) continue;
        int token = store->e_onItemChange.Subscribe([self](Item item, int delta, bool) {
            if (QuestsController* c = self.get()) c->OnItemChange(item, delta);
        });
        m_storeTokens.emplace_back(store, token);
    }

    for (const auto& store : m_stores) {
        if (!store) continue;
        // The quest items held in the stores decide which quests exist; a_saveData is just passed
        // on for their state. Starting from saved data alone would bring no quest back.
        const ItemStore::IdMap* quests = store->Get(QUEST_ITEM_TYPE);
        if (!quests) continue;
        std::vector<std::string> ids;
        for (const auto& [id, item] : *quests) ids.push_back(id);
        // If two stores hold the same quest item, the first quest is kept and the second is
        // unsubscribed, or its entry would stay in m_questTokens under a dead pointer.
        for (const auto& id : ids)
            if (auto q = CreateAndSubscribe(id, a_saveData); q && !FindById(m_quests, q->Id())) m_quests.push_back(q);
            else if (q) UnsubscribeQuest(q.get());
    }
    ToggleTickCoroutine(true, 0);
}

void QuestsController::EndPlay() {
    ToggleTickCoroutine(false, 0);
    Unsubscribe();
}

// Completed quests are not walked here, as ProcessCompleted has already unsubscribed them.
void QuestsController::Unsubscribe() {
    for (auto& [store, token] : m_storeTokens)
        if (auto s = store.lock()) s->e_onItemChange.Unsubscribe(token);
    m_storeTokens.clear();
    for (auto& q : m_quests) UnsubscribeQuest(q.get());
    for (auto& q : m_addQuests) UnsubscribeQuest(q.get());
    m_questTokens.clear();
}

// Makes the quest for an item id, joining QUEST_ITEM_TYPE, "_" and the id to get the definition's
// id. Returns null without a config or when no quest can be created. The caller must put the quest
// into a set or call UnsubscribeQuest.
QuestPtr QuestsController::CreateAndSubscribe(const std::string& a_itemId, const QuestsSaveData* a_saveData) {
    if (!m_config) return nullptr;
    std::string id = std::string(QUEST_ITEM_TYPE) + "_" + a_itemId;
    QuestPtr quest = QuestsStatics::CreateQuest(m_config->GetQuestData(id), a_saveData);
    if (!quest) return nullptr;
    engine::Ref<QuestsController> self = this;
    // The handler is stored inside the quest's own signal, so a shared_ptr in it would make the
    // quest own itself and never be freed.
    std::weak_ptr<Quest> weak = quest;
    int progressToken = quest->e_onQuestProgressUpdate.Subscribe([self, weak](Quest*, Item, int) {
        QuestsController* c = self.get();
        if (auto q = weak.lock(); c && q) c->e_onQuestProgress.Raise(q);
    });
    // Quest raises its progress event before this one, so the final step still reaches
    // e_onQuestProgress before the handlers are removed.
    int completeToken = quest->e_onQuestComplete.Subscribe([self](Quest* q) {
        if (QuestsController* c = self.get()) c->UnsubscribeQuest(q);
    });
    m_questTokens[quest.get()] = {progressToken, completeToken};
    return quest;
}

// Does nothing for a quest without tokens, so the calls from the completion handler and from
// ProcessCompleted can both happen.
void QuestsController::UnsubscribeQuest(Quest* a_quest) {
    auto it = m_questTokens.find(a_quest);
    if (it == m_questTokens.end()) return;
    a_quest->e_onQuestProgressUpdate.Unsubscribe(it->second.first);
    a_quest->e_onQuestComplete.Unsubscribe(it->second.second);
    m_questTokens.erase(it);
}

void QuestsController::OnItemChange(const Item& a_item, int a_delta) {
    // A snapshot: listeners of the progress events may change the sets.
    auto active = m_quests;
    // Completed quests stay in m_quests until the next ProcessCompleted; skipping them freezes
    // their progress at the finishing value.
    for (const auto& q : active)
        if (!q->Completed()) q->UpdateProgress(a_item, a_delta);
    if (a_delta > 0 && a_item.type == QUEST_ITEM_TYPE) {
        // A quest already active or waiting is not started twice.
        std::string id = std::string(QUEST_ITEM_TYPE) + "_" + a_item.id;
        if (FindById(m_quests, id) || FindById(m_addQuests, id)) return;
        // The new quest just waits here. It gets no item changes until TickRoutine moves it to
        // m_quests.
        if (auto q = CreateAndSubscribe(a_item.id, nullptr)) m_addQuests.push_back(q);
    }
}

// An empty id clears the choice and raises the event with null. An id that is not among the active
// quests changes nothing.
void QuestsController::SetPriorityQuest(const std::string& a_questId) {
    if (a_questId.empty()) {
        m_priorityQuest.reset();
        e_onQuestProgress.Raise(nullptr);
        return;
    }
    if (auto q = Get(a_questId)) {
        m_priorityQuest = q;
        e_onQuestProgress.Raise(q);
    }
}

QuestPtr QuestsController::Get(const std::string& a_id) const { return FindById(m_quests, a_id); }

// A priority quest wins outright, even over a_excludeQuest. Otherwise, with completed quests
// included, one awaiting its claim comes before active ones: a completed quest of priority 1 beats
// an active one of priority 9.
QuestPtr QuestsController::GetMostRelevantQuest(bool a_inlcudeCompleted, const QuestPtr& a_excludeQuest) const {
    if (m_priorityQuest) return m_priorityQuest;
    if (a_inlcudeCompleted)
        if (auto q = Best(m_completedQuests, a_excludeQuest, true)) return q;
    return Best(m_quests, a_excludeQuest, a_inlcudeCompleted);
}

void QuestsController::CompleteRewardClaimed(const QuestPtr& a_quest) {
    if (!a_quest) return;
    if (auto q = FindById(m_completedQuests, a_quest->Id())) q->state.completeRewardClaimed = true;
}

// Returns the reward items for the caller to hand out; no store is credited here. A second claim,
// or a quest that is not complete, gives nullopt, which differs from an empty reward list.
std::optional<std::vector<Item>> QuestsController::ClaimReward(const std::string& a_questId) {
    // Moves over quests finished since the last tick, so they can be claimed at once.
    ProcessCompleted();
    for (const auto& q : m_completedQuests) {
        if (q->Id() != a_questId || q->state.claimRewardClaimed) continue;
        // Keeps the quest alive and reachable: TickRoutine erases it from m_completedQuests, which
        // makes q and the loop's iterators invalid. The loop must therefore not go on after that
        // call.
        QuestPtr claimed = q;
        claimed->state.claimRewardClaimed = true;
        TickRoutine();
        return claimed->data.claimReward;
    }
    return std::nullopt;
}

void QuestsController::ProcessCompleted() {
    auto active = m_quests;
    for (const auto& q : active) {
        if (!q->Completed()) continue;
        // The quest changes sets before it is paid, because the payment may alter a listened store
        // and lead back into OnItemChange.
        std::erase(m_quests, q);
        if (!FindById(m_completedQuests, q->Id())) m_completedQuests.push_back(q);
        UnsubscribeQuest(q.get());
        PayCompletionReward(*q);
        e_onQuestComplete.Raise(q);
    }
}

// The completeRewardClaimed flag guards against paying twice. Without a reward store nothing is
// paid and the flag stays unset. A reward already held is logged but still added.
void QuestsController::PayCompletionReward(Quest& a_quest) {
    if (!m_completionRewardStore || a_quest.state.completeRewardClaimed) return;
    for (const auto& reward : a_quest.data.completeReward)
        if (m_completionRewardStore->Has(reward.type, reward.id, 1))
            engine::Log::Error("[ERROR] Something went wrong! Complete reward already in store... {0}", reward.ToString());
    // Marked first: the store's listeners may ask about this quest while it is paid.
    a_quest.state.completeRewardClaimed = true;
    m_completionRewardStore->Add(a_quest.data.completeReward, false);
}

void QuestsController::BringUpToDate(const QuestPtr& a_quest) {
    for (const auto& store : m_stores) {
        if (!store) continue;
        // Items are copied out first, since UpdateProgress raises events whose listeners may
        // change the store being walked.
        std::vector<Item> items;
        for (const auto& [type, ids] : store->Data)
            for (const auto& [id, item] : ids) items.push_back(item);
        // The zero delta suits ITEM_AMOUNT quests, which read the held amount; the delta aims
        // ignore it. If 4 of 10 items are already held, progress starts at 4 without waiting for a
        // change.
        for (const auto& item : items)
            if (!a_quest->Completed()) a_quest->UpdateProgress(item, 0);
    }
}

void QuestsController::TickRoutine() {
    ProcessCompleted();

    auto completed = m_completedQuests;
    for (const auto& q : completed) {
        if (!q->state.claimRewardClaimed) continue;
        std::erase(m_completedQuests, q);
        // Otherwise GetMostRelevantQuest would go on returning a quest that has been removed.
        if (m_priorityQuest == q) m_priorityQuest.reset();
        e_onQuestRemove.Raise(q);
    }

    // Taking the list out lets quests gained during the events below collect in m_addQuests for
    // the next tick, without disturbing this loop.
    auto waiting = std::move(m_addQuests);
    m_addQuests.clear();
    for (const auto& q : waiting) {
        if (FindById(m_quests, q->Id())) {
            UnsubscribeQuest(q.get());
            continue;
        }
        m_quests.push_back(q);
        // Done before e_onQuestAdd, so its listeners see the real progress and not the starting
        // value.
        if (q->data.aim == QuestData::EQuestAim::ITEM_AMOUNT) BringUpToDate(q);
        e_onQuestAdd.Raise(q);
    }
}

void QuestsController::Save() const {
    QuestsSaveData save;
    for (const auto& q : m_quests) save.Add(*q);
    // Completed quests are saved until their reward is claimed; their flags keep the completion
    // reward from being paid again after a restart.
    for (const auto& q : m_completedQuests) save.Add(*q);
    // Waiting quests too: their random targets are already drawn and must not change.
    for (const auto& q : m_addQuests) save.Add(*q);
    Persistence::SaveEncrypted(SAVE_KEY, save);
}

// Gives empty save data when nothing is stored. The result fits BeginPlay's a_saveData.
QuestsSaveData QuestsController::LoadSaveData() { return Persistence::GetEncrypted<QuestsSaveData>(SAVE_KEY, QuestsSaveData{}); }

}  // namespace ZelkoTools
