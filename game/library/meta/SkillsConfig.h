#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/library/meta/SkillData.h"

namespace ZelkoTools {

// The skill definitions asset, looked up by id (the first of a repeated id wins).
class SkillsConfig {
public:
    std::vector<SkillData> data;

    void OnEnable();
    const SkillData* GetData(const std::string& a_id) const;
    std::optional<SkillData> GetData(const std::string& a_id, bool a_copy) const;

private:
    std::map<std::string, SkillData> m_table;
};

void to_json(nlohmann::json& j, const SkillsConfig& c);
void from_json(const nlohmann::json& j, SkillsConfig& c);

}  // namespace ZelkoTools
