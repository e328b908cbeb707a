#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Vibration patterns.
// `Haptic` owns it and names it `Haptic::Type` (`using Type = HapticType;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class HapticType : int {
    Selection = 0,
    Success = 1,
};

template <>
struct EnumNames<HapticType> {
    static constexpr std::array<std::string_view, 2> names = {
        "Selection",
        "Success",
    };
};
