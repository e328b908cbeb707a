#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/library/meta/QuestData.h"

namespace ZelkoTools {

// The quest definitions asset, looked up by id.
class QuestsConfig {
public:
    std::vector<QuestData> quests;

    void OnEnable();
    // "Unable to find the quest: " + id and null for an unknown id.
    const QuestData* GetQuestData(const std::string& a_id) const;
    std::optional<QuestData> GetQuestData(const std::string& a_id, bool a_copy) const;

private:
    std::map<std::string, QuestData> m_table;
};

void to_json(nlohmann::json& j, const QuestsConfig& c);
void from_json(const nlohmann::json& j, QuestsConfig& c);

}  // namespace ZelkoTools
