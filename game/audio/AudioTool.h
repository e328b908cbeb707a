#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Tool sounds.
// `Audio` owns it and names it `Audio::Tool` (`using Tool = AudioTool;`); the event bus
// carries it, so this header holds the values alone and needs nothing linked.
enum class AudioTool : int {
    Spray = 0,
    SketchDown = 1,
    SketchUp = 2,
    TattooMachine = 3,
    ColorTattooMachine = 4,
    CleanInk = 5,
};

template <>
struct EnumNames<AudioTool> {
    static constexpr std::array<std::string_view, 6> names = {
        "Spray",
        "SketchDown",
        "SketchUp",
        "TattooMachine",
        "ColorTattooMachine",
        "CleanInk",
    };
};
