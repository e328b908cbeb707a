/*
 * Indexes the skill list by id, so lookups read the map and not the list. OnEnable must run after
 * data is filled or changed, because from_json leaves the map as it was.
 */
#include "game/library/meta/SkillsConfig.h"

#include "engine/core/Log.h"

namespace ZelkoTools {

void SkillsConfig::OnEnable() {
    m_table.clear();
    for (const auto& s : data)
        if (!m_table.emplace(s.id, s).second) engine::Log::Error("[ERROR] Duplicates consumable info in config! {}", s.id);
}

// The pointer leads into m_table and is invalid after the next OnEnable; the two-argument overload
// returns a copy instead.
const SkillData* SkillsConfig::GetData(const std::string& a_id) const {
    if (a_id.empty()) return nullptr;
    auto it = m_table.find(a_id);
    return it == m_table.end() ? nullptr : &it->second;
}

std::optional<SkillData> SkillsConfig::GetData(const std::string& a_id, bool /*a_copy*/) const {
    const SkillData* d = GetData(a_id);
    return d ? std::optional<SkillData>(*d) : std::nullopt;
}

void to_json(nlohmann::json& j, const SkillsConfig& c) { j = nlohmann::json{{"data", c.data}}; }
void from_json(const nlohmann::json& j, SkillsConfig& c) { c.data = j.value("data", std::vector<SkillData>{}); }

}  // namespace ZelkoTools
