#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Parts of the room dressing that can be switched.
// `EnvironmentController` owns it and names it `EnvironmentController::Action` (`using Action = EnvironmentControllerAction;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class EnvironmentControllerAction : int {
    ChangeRooms = 0,
    TattooRoom = 1,
};

template <>
struct EnumNames<EnvironmentControllerAction> {
    static constexpr std::array<std::string_view, 2> names = {
        "ChangeRooms",
        "TattooRoom",
    };
};
