#pragma once
#include <memory>
#include <string>

#include "game/library/meta/ASkill.h"
#include "game/library/meta/SkillsConfig.h"

namespace ZelkoTools {

class SkillStatics {
public:
    // A new skill from a copy of the definition (empty data for a missing id); none for an
    // empty id or while no Configs singleton exists.
    static std::unique_ptr<ASkill> GetSkillImplementation(const std::string& a_id, const SkillsConfig* a_config);
};

}  // namespace ZelkoTools
