#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "game/core/EnumNames.h"

// The inks of the palette.
enum class ColorNames : int {
    Black = 0,
    Blue = 1,
    Red = 2,
    White = 3,
    Green = 4,
    Yellow = 5,
    BrightGrey = 6,
    Pink = 7,
    Brown = 8,
    BrightPink = 9,
    Turquoise = 10,
    LightRed = 11,
    Lilac = 12,
    Grey = 13,
    DarkBlue = 14,
    DarkRed = 15,
    DarkGreen = 16,
    Violet = 17,
    DarkBrown = 18,
    BrightYellow = 19,
    Orange = 20,
};

template <>
struct EnumNames<ColorNames> {
    static constexpr std::array<std::string_view, 21> names = {
        "Black",    "Blue",     "Red",   "White",    "Green",   "Yellow",   "BrightGrey",
        "Pink",     "Brown",    "BrightPink", "Turquoise", "LightRed", "Lilac", "Grey",
        "DarkBlue", "DarkRed",  "DarkGreen", "Violet", "DarkBrown", "BrightYellow", "Orange",
    };
};

// The enumeration member of a name ("DarkRed"), or nothing for a name that is not an ink.
std::optional<ColorNames> ColorNamesFromString(std::string_view name);
