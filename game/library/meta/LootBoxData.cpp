/*
 * Converts a loot box to and from JSON, writing the state as a number and the start time as text.
 * Absent keys take defaults, while an unknown state throws and so rejects the document being read.
 */
#include "game/library/meta/LootBoxData.h"

#include <stdexcept>

namespace ZelkoTools {

namespace {
// Indexed by the EState value, so the order must follow the enum; ParseState's bounds 4 and 5 have
// to grow with it.
const char* kStateNames[] = {"NONE", "NEW", "IDLE", "OPENING", "READY_TO_OPEN"};

// Takes a number or a name: 3 and "OPENING" both give OPENING, while 5 or "opening" throws.
LootBoxData::EState ParseState(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v > 4) throw std::invalid_argument("unknown loot box state " + std::to_string(v));
        return LootBoxData::EState(v);
    }
    std::string s = j.get<std::string>();
    for (int i = 0; i < 5; ++i)
        if (s == kStateNames[i]) return LootBoxData::EState(i);
    throw std::invalid_argument("unknown loot box state " + s);
}

}  // namespace

void to_json(nlohmann::json& j, const LootBoxData& d) {
    j = nlohmann::json{{"id", d.id},
                       {"openConditions", d.openConditions},
                       {"gachaId", d.gachaId},
                       {"state", int(d.state)},
                       {"timeLabel", d.timeLabel.IsMinValue() ? std::string() : d.timeLabel.Format(true)},
                       {"rewardAmount", d.rewardAmount}};
}

void from_json(const nlohmann::json& j, LootBoxData& d) {
    d.id = j.value("id", std::string());
    d.openConditions = j.value("openConditions", Item());
    d.gachaId = j.value("gachaId", std::string());
    d.state = j.contains("state") ? ParseState(j["state"]) : LootBoxData::EState::NONE;
    std::string label = j.value("timeLabel", std::string());
    // An empty or unparsable label becomes the unset DateTime, which SpeedUp treats as a box that
    // was not started.
    auto parsed = label.empty() ? std::nullopt : DateTime::ParseExact(label, true);
    d.timeLabel = parsed ? *parsed : DateTime();
    d.rewardAmount = j.value("rewardAmount", 0);
}

}  // namespace ZelkoTools
