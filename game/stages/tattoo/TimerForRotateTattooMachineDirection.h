#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Directions of the swipe a swipe window waits for.
// `TimerForRotateTattooMachine` owns it and names it `TimerForRotateTattooMachine::Direction` (`using Direction = TimerForRotateTattooMachineDirection;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class TimerForRotateTattooMachineDirection : int {
    Left = 0,
    Right = 1,
    Up = 2,
};

template <>
struct EnumNames<TimerForRotateTattooMachineDirection> {
    static constexpr std::array<std::string_view, 3> names = {
        "Left",
        "Right",
        "Up",
    };
};
