/*
 * Writes and compares the team numbers held in TeamTag components; with an object or tag missing,
 * an assignment does nothing and a comparison is false.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "game/library/foundation/TeamTag.h"

namespace ZelkoTools {

// Team assignment and friend tests on objects that carry a TeamTag.
class TeamTagStatics {
public:
    static void SetTeamTag(engine::GameObject* a_go, int a_teamId) {
        if (!a_go) return;
        if (auto* t = a_go->GetComponent<TeamTag>()) t->teamId = a_teamId;
    }
    static void SetTeamTag(engine::GameObject* a_go, engine::GameObject* a_instigator) {
        if (!a_go || !a_instigator) return;
        auto* mine = a_go->GetComponent<TeamTag>();
        auto* theirs = a_instigator->GetComponent<TeamTag>();
        // A one-time copy: later changes to the instigator's team do not follow.
        if (mine && theirs) mine->teamId = theirs->teamId;
    }
    static bool IsFriendlyTeam(engine::GameObject* a_left, engine::GameObject* a_right) {
        if (!a_left || !a_right) return false;
        return IsFriendlyTeam(a_left, a_right->GetComponent<TeamTag>());
    }
    static bool IsFriendlyTeam(engine::GameObject* a_left, const TeamTag* a_rightTag) {
        if (!a_left || !a_rightTag) return false;
        auto* left = a_left->GetComponent<TeamTag>();
        // Two tags still at the default 0 count as friends, while an object without a tag is
        // friendly to nobody.
        return left && left->teamId == a_rightTag->teamId;
    }
};

}  // namespace ZelkoTools
