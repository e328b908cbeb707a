#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Effect sounds.
// `Audio` owns it and names it `Audio::Effect` (`using Effect = AudioEffect;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class AudioEffect : int {
    Stars = 0,
    Money = 1,
    Finish = 2,
    OneStar = 3,
    TwoStar = 4,
    ThreeStar = 5,
    CameraSound = 6,
    Swing = 7,
    Sparkles = 8,
    Confetti = 9,
    AccrueHearts = 10,
    AccrueHeartsTextValue = 11,
};

template <>
struct EnumNames<AudioEffect> {
    static constexpr std::array<std::string_view, 12> names = {
        "Stars",
        "Money",
        "Finish",
        "OneStar",
        "TwoStar",
        "ThreeStar",
        "CameraSound",
        "Swing",
        "Sparkles",
        "Confetti",
        "AccrueHearts",
        "AccrueHeartsTextValue",
    };
};
