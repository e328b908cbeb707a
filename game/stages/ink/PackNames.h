/*
 * Numbers the packs and gives EnumNames their texts, each text standing at the index equal to its
 * enumerator's value.
 */
#pragma once
#include <array>
#include <string_view>

#include "game/core/EnumNames.h"

// Colour sets of the tattoo packs.
enum class PackNames : int {
    first = 0,
    second = 1,
    third = 2,
    fourth = 3,
    // Shifts what follows: fourth is 3 but fifth is 5, and after ten_plus_three eleventh is 12.
    fourth_one = 4,
    fifth = 5,
    sixt = 6,
    seventh = 7,
    eighth = 8,
    ninth = 9,
    tenth = 10,
    ten_plus_three = 11,
    eleventh = 12,
    twelfth = 13,
};

template <>
struct EnumNames<PackNames> {
    // Keep in enum order; a new pack needs its text here and a larger size.
    static constexpr std::array<std::string_view, 14> names = {
        "first",
        "second",
        "third",
        "fourth",
        "fourth_one",
        "fifth",
        "sixt",
        "seventh",
        "eighth",
        "ninth",
        "tenth",
        "ten_plus_three",
        "eleventh",
        "twelfth",
    };
};
