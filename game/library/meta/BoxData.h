#pragma once
#include <string>
#include <vector>

#include "game/library/meta/GachaItem.h"

namespace ZelkoTools {

// A reward table as configured: entries with plain weights.
struct BoxData {
    std::string id;
    std::vector<GachaItem> rewards;
};

inline void to_json(nlohmann::json& j, const BoxData& b) { j = nlohmann::json{{"id", b.id}, {"rewards", b.rewards}}; }
inline void from_json(const nlohmann::json& j, BoxData& b) {
    b.id = j.value("id", std::string());
    b.rewards = j.value("rewards", std::vector<GachaItem>{});
}

}  // namespace ZelkoTools
