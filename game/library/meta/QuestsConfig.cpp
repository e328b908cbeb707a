/*
 * Builds a lookup table from the quest list and serves definitions by id; OnEnable has to run
 * after quests is filled or changed, or lookups miss the new entries.
 */
#include "game/library/meta/QuestsConfig.h"

#include "engine/core/Log.h"

namespace ZelkoTools {

void QuestsConfig::OnEnable() {
    m_table.clear();
    for (const auto& q : quests)
        if (!m_table.emplace(q.id, q).second) engine::Log::Error("[ERROR] Duplicate quest id in config, the first is kept: {}", q.id);
}

// The pointer leads into m_table, so it is valid until the next OnEnable or the end of this
// config.
const QuestData* QuestsConfig::GetQuestData(const std::string& a_id) const {
    auto it = m_table.find(a_id);
    if (it == m_table.end()) {
        engine::Log::Error("[ERROR] Unable to find the quest: {}", a_id);
        return nullptr;
    }
    return &it->second;
}

// The bool just selects this overload; its value is ignored and the result is an independent copy.
std::optional<QuestData> QuestsConfig::GetQuestData(const std::string& a_id, bool /*a_copy*/) const {
    const QuestData* d = GetQuestData(a_id);
    return d ? std::optional<QuestData>(*d) : std::nullopt;
}

void to_json(nlohmann::json& j, const QuestsConfig& c) { j = nlohmann::json{{"quests", c.quests}}; }
void from_json(const nlohmann::json& j, QuestsConfig& c) { c.quests = j.value("quests", std::vector<QuestData>{}); }

}  // namespace ZelkoTools
