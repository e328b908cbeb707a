/*
 * Defines the skill record and its JSON form, in which a missing field loads as the same default
 * the struct starts with.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ZelkoTools {

// A skill definition: effects fired on allies and on enemies, then a cooldown.
struct SkillData {
    std::string id;
    int unlockLevel = 0;
    float cooldown = 0;
    std::vector<std::string> allyEffects;
    std::vector<std::string> enemyEffects;
};

inline void to_json(nlohmann::json& j, const SkillData& d) {
    j = nlohmann::json{{"id", d.id}, {"unlockLevel", d.unlockLevel}, {"cooldown", d.cooldown},
                       {"allyEffects", d.allyEffects}, {"enemyEffects", d.enemyEffects}};
}
// value() fills in only for missing keys: a key holding the wrong type still throws, and so does a
// j that is not an object.
inline void from_json(const nlohmann::json& j, SkillData& d) {
    d.id = j.value("id", std::string());
    d.unlockLevel = j.value("unlockLevel", 0);
    d.cooldown = j.value("cooldown", 0.0f);
    d.allyEffects = j.value("allyEffects", std::vector<std::string>{});
    d.enemyEffects = j.value("enemyEffects", std::vector<std::string>{});
}

}  // namespace ZelkoTools
