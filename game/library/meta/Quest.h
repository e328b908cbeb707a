#pragma once
#include <functional>
#include <string>

#include "game/library/foundation/Signal.h"
#include "game/library/meta/QuestData.h"
#include "game/library/meta/QuestState.h"

namespace ZelkoTools {

// A quest: its definition and its progress. Equal (and hashed) by definition id.
class Quest {
public:
    QuestData data;
    QuestState state;

    Signal<Quest*, Item, int> e_onQuestProgressUpdate;
    Signal<Quest*> e_onQuestComplete;

    Quest(QuestData a_data, QuestState a_state) : data(std::move(a_data)), state(std::move(a_state)) {}

    const std::string& Id() const { return data.id; }
    std::string IdWithoutPrefix() const { return data.id.size() > 6 ? data.id.substr(6) : std::string(); }
    bool Completed() const { return state.IsComplete(); }

    // A change of a listened store's item (the item as now held, the change in amount).
    void UpdateProgress(const Item& a_item, int a_delta);

    bool operator==(const Quest& o) const { return data.id == o.data.id; }
};

}  // namespace ZelkoTools

template <>
struct std::hash<ZelkoTools::Quest> {
    size_t operator()(const ZelkoTools::Quest& q) const noexcept { return std::hash<std::string>()(q.data.id); }
};
