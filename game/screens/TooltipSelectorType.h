#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Gesture hints the tooltip selector can show.
// `TooltipSelector` owns it and names it `TooltipSelector::Type` (`using Type = TooltipSelectorType;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class TooltipSelectorType : int {
    SketchTopSwipe = 0,
    MachineRightSwipe = 1,
    MachineLeftSwipe = 2,
    MachineTopSwipe = 3,
    DirtDownSwipe = 4,
    InfinitySign = 5,
    Any = 6,
};

template <>
struct EnumNames<TooltipSelectorType> {
    static constexpr std::array<std::string_view, 7> names = {
        "SketchTopSwipe",
        "MachineRightSwipe",
        "MachineLeftSwipe",
        "MachineTopSwipe",
        "DirtDownSwipe",
        "InfinitySign",
        "Any",
    };
};
