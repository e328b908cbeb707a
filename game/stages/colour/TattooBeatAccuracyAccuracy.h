#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Grade of a finished tattoo; the photo's stars are 3 minus the grade.
// `TattooBeatAccuracy` owns it and names it `TattooBeatAccuracy::Accuracy` (`using Accuracy = TattooBeatAccuracyAccuracy;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class TattooBeatAccuracyAccuracy : int {
    Good = 0,
    Medium = 1,
    Bad = 2,
    Awful = 3,
};

template <>
struct EnumNames<TattooBeatAccuracyAccuracy> {
    static constexpr std::array<std::string_view, 4> names = {
        "Good",
        "Medium",
        "Bad",
        "Awful",
    };
};
