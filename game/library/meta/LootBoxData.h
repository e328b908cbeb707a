#pragma once
#include <string>

#include "game/library/foundation/DateTime.h"
#include "game/library/meta/Item.h"

namespace ZelkoTools {

// A loot box in the catalogue or in a player's slot. Its opening timer runs on UTC wall-clock
// time stored in timeLabel, so it keeps running while the app is closed.
struct LootBoxData {
    enum class EState : int { NONE = 0, NEW = 1, IDLE = 2, OPENING = 3, READY_TO_OPEN = 4 };
    static constexpr const char* SUPPLY_BOX_PREFIX = "SUPPLY";

    std::string id;
    Item openConditions;  // max: seconds needed to open; amount: seconds elapsed so far
    std::string gachaId;
    EState state = EState::NONE;
    DateTime timeLabel;  // UTC start of the current opening, moved back by speed-ups; empty when not set
    int rewardAmount = 0;

    bool IsSupply() const { return !id.empty() && id.rfind(SUPPLY_BOX_PREFIX, 0) == 0; }
};

void to_json(nlohmann::json& j, const LootBoxData& d);
void from_json(const nlohmann::json& j, LootBoxData& d);

}  // namespace ZelkoTools
