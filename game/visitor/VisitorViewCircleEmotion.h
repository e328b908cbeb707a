#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Emotions of the visitor's bubble.
// `VisitorViewCircle` owns it and names it `VisitorViewCircle::Emotion` (`using Emotion = VisitorViewCircleEmotion;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class VisitorViewCircleEmotion : int {
    Idle = 0,
    Good = 1,
    Bad = 2,
    Yep = 3,
    Nope = 4,
    Uhhh = 5,
};

template <>
struct EnumNames<VisitorViewCircleEmotion> {
    static constexpr std::array<std::string_view, 6> names = {
        "Idle",
        "Good",
        "Bad",
        "Yep",
        "Nope",
        "Uhhh",
    };
};
