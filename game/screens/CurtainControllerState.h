#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// States of the salon's curtain.
// `CurtainController` owns it and names it `CurtainController::State` (`using State = CurtainControllerState;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class CurtainControllerState : int {
    Wait = 0,
    Show = 1,
    Hide = 2,
};

template <>
struct EnumNames<CurtainControllerState> {
    static constexpr std::array<std::string_view, 3> names = {
        "Wait",
        "Show",
        "Hide",
    };
};
