/*
 * Makes skill objects from config entries.
 */
#include "game/library/meta/SkillStatics.h"

#include "game/library/foundation/Configs.h"

namespace ZelkoTools {

std::unique_ptr<ASkill> SkillStatics::GetSkillImplementation(const std::string& a_id, const SkillsConfig* a_config) {
    if (a_id.empty() || !Configs::Exist()) return nullptr;
    // A null config acts like an unknown id: the skill gets default data, whose own id is empty.
    std::optional<SkillData> d = a_config ? a_config->GetData(a_id, true) : std::nullopt;
    return std::make_unique<ASkill>(d ? *d : SkillData());
}

}  // namespace ZelkoTools
