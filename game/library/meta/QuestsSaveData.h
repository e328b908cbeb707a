/*
 * Collects copies of quest states in a list that converts to and from JSON under the key "states".
 */
#pragma once
#include <string>
#include <vector>

#include "game/library/meta/Quest.h"

namespace ZelkoTools {

// Every quest's state, saved encrypted under "QUESTS".
struct QuestsSaveData {
    std::vector<QuestState> states;

    void Add(const Quest& a_quest) { states.push_back(a_quest.state); }
    // The pointer leads into states, so a later Add may leave it dangling. The first of a repeated
    // id wins.
    const QuestState* Get(const std::string& a_id) const {
        for (const auto& s : states)
            if (s.id == a_id) return &s;
        return nullptr;
    }
};

inline void to_json(nlohmann::json& j, const QuestsSaveData& d) { j = nlohmann::json{{"states", d.states}}; }
inline void from_json(const nlohmann::json& j, QuestsSaveData& d) { d.states = j.value("states", std::vector<QuestState>{}); }

}  // namespace ZelkoTools
