#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Emotion voices of the visitor.
// `Audio` owns it and names it `Audio::Emotion` (`using Emotion = AudioEmotion;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class AudioEmotion : int {
    Uhhh = 0,
    Yep = 1,
    Ouch = 2,
    Oyyy = 3,
    GoodResult = 4,
    MediumResult = 5,
    BadResult = 6,
};

template <>
struct EnumNames<AudioEmotion> {
    static constexpr std::array<std::string_view, 7> names = {
        "Uhhh",
        "Yep",
        "Ouch",
        "Oyyy",
        "GoodResult",
        "MediumResult",
        "BadResult",
    };
};
