/*
 * Applies one item change to a quest's progress and reports progress and completion through the
 * quest's signals.
 */
#include "game/library/meta/Quest.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace ZelkoTools {

void Quest::UpdateProgress(const Item& a_item, int a_delta) {
    bool tracked = false;
    for (const auto& r : data.requirements)
        if (r.type == a_item.type && r.id == a_item.id) tracked = true;
    Item* progress = nullptr;
    for (auto& p : state.progress)
        if (p.type == a_item.type && p.id == a_item.id) progress = &p;
    if (!progress) {
        // Tracked by the definition but not by the state: the state was never set up for it.
        if (tracked) engine::Log::Error("[ERROR] Quest -> unable to update progress -> there is no progress items has been initialized");
        return;
    }
    // Taken before the change so that completion is raised just on the step that reaches it, not
    // on later updates.
    bool wasComplete = state.IsComplete();
    switch (data.aim) {
        case QuestData::EQuestAim::ITEM_AMOUNT: progress->amount = a_item.amount; break;
        case QuestData::EQuestAim::DELTA_PLUS:
            if (a_delta <= 0) return;
            progress->amount += a_delta;
            break;
        // Counts losses as positive progress: a delta of -3 adds 3. A gain or a zero delta returns
        // without an event.
        case QuestData::EQuestAim::DELTA_MINUS:
            if (a_delta >= 0) return;
            progress->amount += std::abs(a_delta);
            break;
    }
    // Copied because a listener may alter state.progress while the event runs.
    Item snapshot = *progress;
    e_onQuestProgressUpdate.Raise(this, snapshot, a_delta);
    if (!wasComplete && state.IsComplete()) e_onQuestComplete.Raise(this);
}

}  // namespace ZelkoTools
