#pragma once
#include "engine/core/Component.h"

namespace ZelkoTools {

// A team number on a scene object.
class TeamTag : public engine::Component {
public:
    TeamTag() = default;
    TeamTag(const TeamTag&) = default;
    int teamId = 0;
};

}  // namespace ZelkoTools
