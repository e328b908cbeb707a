#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ZelkoTools {

// One effect definition: modifier texts or asset keys, applied for a duration (0 or less: once).
struct EffectData {
    enum class EType : int {
        ATTRIBUTE_MODIFIER = 0, SPAWN_OBJECT = 1, PLACEHOLDER = 2, PLACEHODLER_2 = 3, PLACEHOLDER_3 = 4, PLACEHOLDER_4 = 5
    };
    std::string id;
    EType type = EType::ATTRIBUTE_MODIFIER;
    float duration = 0;
    std::vector<std::string> payload;
};

void to_json(nlohmann::json& j, const EffectData& d);
void from_json(const nlohmann::json& j, EffectData& d);

}  // namespace ZelkoTools
